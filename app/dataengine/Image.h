#pragma once
// The picture of an image field (table t8): the picture file's bytes encrypted with the attachment keys,
// and a code of its format.
#include "common/ZRByteBuffer.h"
#include "zrdb/ZRBLOBItem.h"
#include "zrdb/ZRSQLObject.h"

#include <string>

namespace dataengine {

class Image : public zrdb::ZRSQLObject {
    ZR_DECLARE_DYNCREATE(Image)

public:
    enum TypeEnum { TYPE_NONE = 0, TYPE_BMP = 1, TYPE_PNG = 2, TYPE_GIF = 3, TYPE_JPG = 4 };

    Image();
    Image(const Image& other);
    Image& operator=(const Image& other);
    ~Image() override = default;

    // A stand-in for a stored picture that was never loaded, so that it can be marked deleted.
    static Image placeholder(int sqlId);

    // True for a picture of a known format; the content is taken in either case.
    bool loadFromFile(const std::wstring& path);
    bool saveToFile(const std::wstring& path) const;
    const unsigned char* getData() const;
    int getSize() const;
    // The format code of the image decoder: 1 BMP, 4 PNG, 2 GIF, 3 JPG, 0 other.
    int getCxImageType() const;

    bool initialize(const zrdb::ZRSQLObject* other) override;
    int getUpdateQuery(std::wstring& query, bool store, bool count) override;

    zrdb::ZRBLOBItem content;
    zrcommon::ZRByteBuffer data;
    int type = TYPE_NONE;

protected:
    bool initialize() override;
    std::wstring getTableName() const override { return L"t8"; }

private:
    void bindColumns();
};

// The picture type of a path's extension (case-insensitive); ".jpeg" and ".jpe" count as JPG.
int imageTypeOfPath(const std::wstring& path);

} // namespace dataengine
