#pragma once
// A file field: one attached file, shown in preview mode as an icon with the field's name below it. The
// control reads the attachment's record when its windows are made, loads the content in the background on
// request, and stores a new or changed attachment when the item is saved.
#include "dataview/FieldCtrl.h"

#include <memory>
#include <string>

namespace dataengine {
class File2;
}

namespace dataview {

class DDFile;
class DDStatic;
class FileLoaderThread;

class FileFieldCtrl : public FieldCtrl {
public:
    enum CommandEnum { ID_DELETE_FILES = 1000, ID_SAVE_FILES = 1001 };
    static constexpr int ICON_SIDE = 32;
    static constexpr int CAPTION_GAP = 5;
    static constexpr int CAPTION_WIDTH = 128;
    static constexpr int CAPTION_HEIGHT = 64;

    FileFieldCtrl(dataengine::Field field, DataDialog* parent, bool designMode);
    ~FileFieldCtrl() override;

    void createWindows() override;
    void layoutWindows() override;
    void destroyWindows() override;
    void storeValue(bool noCheck) override;
    void loadValue() override;
    QWidget* getFocusWindow() override;
    void draw(QPainter& painter, const int& currentTool) override;
    RECT getRect() const override;
    int hitTest(int x, int y) const override;
    bool intersects(const RECT& obstacle, const RECT& candidate) const override;
    // The icon and the caption: the corners beside the icon stay free for another field.
    std::vector<RECT> getOccupiedRects() const override;
    void appendContextMenu(QMenu& menu) override;
    void onContextMenuCommand(int command) override;

    // The dropped file becomes the attachment.
    void setFile(const dataengine::File2& file);
    void startLoading();
    // Takes the loader's result as the attachment; false when the load failed (the attachment stays).
    bool takeLoadedFile();
    // Writes the content to a new file in the private temporary folder; its path, or empty. The copy of the
    // drag before goes first: a file manager has long taken it by the time another drag starts.
    std::wstring saveToTempFolder() override;
    // The icon and caption rectangles at (x, y) for the name, centred on one another once the icon window
    // exists; the caption's alignment (0 left, 1 right, 2 centre). `fitted` gets the name as broken to fit.
    int computeRects(int x, int y, RECT& icon, RECT& caption, const std::wstring& name,
                     QString* fitted = nullptr) const;

    bool hasRecordError() const { return m_bRecordError; }
    // While the loader runs and has not stored its result.
    bool isLoading() const;
    // Null when the field has none.
    const dataengine::File2* getFile() const { return m_pFile.get(); }
    DDFile* getIconWindow() const { return m_pIcon; }
    DDStatic* getCaptionWindow() const { return m_pCaption; }

private:
    int fileId() const;
    void startNewLoader(int id);
    void releaseLoader();

    DDFile* m_pIcon = nullptr;
    DDStatic* m_pCaption = nullptr;
    std::unique_ptr<dataengine::File2> m_pFile;
    RECT m_IconRect{};
    RECT m_CaptionRect{};
    std::unique_ptr<FileLoaderThread> m_pLoader;
    bool m_bRecordError = false;
    std::wstring m_sLastCopy;
};

} // namespace dataview
