#pragma once
// A picture field: a picture box that loads the stored picture in the background, takes an uploaded or
// dropped picture file and deletes the picture. Replaced and deleted pictures wait in a list until the item
// has been saved; only then are they deleted from the database.
#include "dataview/FieldCtrl.h"

#include <memory>
#include <string>
#include <vector>

namespace dataengine {
class Data;
class Image;
} // namespace dataengine

namespace dataview {

class DDImage;

class ImageFieldCtrl : public FieldCtrl {
public:
    class ImageLoaderThread;

    ImageFieldCtrl(dataengine::Field field, DataDialog* parent, bool designMode);
    ~ImageFieldCtrl() override;

    void createWindows() override;
    void layoutWindows() override;
    void destroyWindows() override;
    void storeValue(bool noCheck) override;
    void loadValue() override;
    QWidget* getFocusWindow() override;
    void draw(QPainter& painter, const int& currentTool) override;
    void onItemSaved() override;

    // A picture exists and has content.
    bool hasPicture() const;
    // Null when the field has none.
    const dataengine::Image* getPicture() const { return m_pPicture.get(); }
    bool isLoading() const;
    void takeLoadedPicture();
    // The file's picture replaces the current one, which waits in the replaced list; false when the file is
    // no picture of a known type.
    bool replacePicture(const std::wstring& path);
    void deletePicture();
    // After a failed upload: the field goes back to what it had before.
    void restorePreviousPicture();
    // A private copy of the picture for dragging it out, "image<YmdHis>.<EXT>" with "(n)" added while that
    // name is taken; empty when there is no picture or it could not be written.
    std::wstring saveToTempFolder() override;

private:
    // What a failed upload goes back to.
    struct UploadUndo {
        bool hadPicture = false;
        bool changed = false;
        bool addedStoredPicture = false;
    };

    dataengine::Data* getData() const;
    // The id the field was loaded with; 0 for none.
    int storedImageId() const;
    // The stored picture leaves the field: it goes to the replaced list, a stand-in when it was not loaded.
    void setAsideCurrentPicture();
    void deleteReplacedPictures(dataengine::Data& data);
    static bool readStoredPicture(dataengine::Data& data, int id, dataengine::Image& out);

    std::unique_ptr<ImageLoaderThread> m_pLoader;
    DDImage* m_pBox = nullptr;
    std::unique_ptr<dataengine::Image> m_pPicture;
    std::vector<dataengine::Image> m_ReplacedPictures;
    // An upload or a delete in this session; until then the field keeps the value it was loaded with,
    // whether its picture is still loading or failed to load.
    bool m_bChanged = false;
    UploadUndo m_UploadUndo;
};

} // namespace dataview
