/*
 * Holds a picture as a database object in two forms: the plain bytes in content, and the encrypted
 * bytes in data, which is the one bound to a column. Loading a file fills only content;
 * getUpdateQuery encrypts it into data when a new or changed picture is stored, and initialize
 * decrypts data back into content for a loaded row. Between these calls the two need not match:
 * after loadFromFile, data still holds its earlier bytes.
 */
#include "dataengine/Image.h"

#include "common/ZRFileUtils.h"
#include "dataengine/AttachmentCipher.h"
#include "dataengine/AttachmentPacking.h"
#include "dataengine/File2.h"
#include "platform/CFile.h"
#include "platform/CFileException.h"

namespace dataengine {

ZR_IMPLEMENT_DYNCREATE(Image)

int imageTypeOfPath(const std::wstring& path)
{
    // The extension comes with its dot, which substr(1) drops. An empty one is answered first,
    // because substr(1) throws on an empty string.
    const std::wstring extension = zrcommon::ZRFileUtils::splitPath(4, path);
    return extension.empty() ? Image::TYPE_NONE : zrcommon::ZRFileUtils::getImageType(extension.substr(1));
}

Image::Image()
{
    bindColumns();
}

Image::Image(const Image& other) : zrdb::ZRSQLObject(other), content(other.content), data(other.data), type(other.type)
{
}

Image& Image::operator=(const Image& other)
{
    zrdb::ZRSQLObject::operator=(other);
    content = other.content;
    data = other.data;
    type = other.type;
    return *this;
}

void Image::bindColumns()
{
    addParam(zrdb::ZRSQLParam(L"data", &data));
    addParam(zrdb::ZRSQLParam(L"type", &type));
}

Image Image::placeholder(int sqlId)
{
    Image image;
    image.setSQLID(sqlId);
    // In this state getUpdateQuery does not encrypt the content, which a placeholder lacks.
    image.setState(STATE_OK_LOADED);
    return image;
}

bool Image::loadFromFile(const std::wstring& path)
{
    if (!zrcommon::ZRFileUtils::fileExists(path))
        return false;
    zrcommon::ZRByteBuffer bytes;
    if (!readWholeFile(path, File2::kMaxFileSize, bytes, nullptr))
        return false;
    // Up to here a failure leaves the object as it was; from here on it is changed and marked new
    // even when the result is false.
    content = zrdb::ZRBLOBItem(new zrcommon::ZRByteBuffer(std::move(bytes)));
    type = imageTypeOfPath(path);
    setNew();
    return type != TYPE_NONE;
}

bool Image::saveToFile(const std::wstring& path) const
{
    if (!content.isValid())
        return false;
    // A failed Open shows in its result, an error in Write or Close as an exception. Close stands
    // inside the try so that its error makes the result false too.
    try {
        zrplatform::CFile file;
        if (!file.Open(path, zrplatform::CFile::modeCreate | zrplatform::CFile::modeWrite))
            return false;
        file.Write(getData(), static_cast<unsigned>(getSize()));
        file.Close();
        return true;
    } catch (const zrplatform::CFileException&) {
        return false;
    }
}

const unsigned char* Image::getData() const
{
    return content.isValid() ? content.getDataBuffer()->data : nullptr;
}

int Image::getSize() const
{
    return content.isValid() ? content.getDataBuffer()->length : 0;
}

int Image::getCxImageType() const
{
    // The two numberings agree only for BMP: TYPE_PNG is 2 here but 4 for the decoder, TYPE_GIF 3
    // but 2, TYPE_JPG 4 but 3.
    switch (type) {
    case TYPE_BMP:
        return 1;
    case TYPE_PNG:
        return 4;
    case TYPE_GIF:
        return 2;
    case TYPE_JPG:
        return 3;
    default:
        return 0;
    }
}

int Image::getUpdateQuery(std::wstring& query, bool store, bool count)
{
    // data has to be filled before the base class builds the query, since the bound column takes
    // its bytes from there.
    if (store && (getState() == STATE_NEW || getState() == STATE_UPDATE)) {
        // A picture whose content was never set is stored as the encryption of no bytes.
        const zrcommon::ZRByteBuffer none;
        attachmentKeys()->encrypt(content.isValid() ? *content.getDataBuffer() : none, data);
    }
    return zrdb::ZRSQLObject::getUpdateQuery(query, store, count);
}

bool Image::initialize()
{
    // Having nothing to decrypt counts as success and leaves content alone.
    if (!isLoaded() || data.length <= 0)
        return true;
    // The unique_ptr frees the buffer if decrypt throws.
    auto plain = std::make_unique<zrcommon::ZRByteBuffer>();
    attachmentKeys()->decrypt(data, *plain);
    content = zrdb::ZRBLOBItem(plain.release());
    return true;
}

bool Image::initialize(const zrdb::ZRSQLObject* other)
{
    // A null pointer or an object of another class ends here, with this picture unchanged.
    const auto* image = dynamic_cast<const Image*>(other);
    if (!image)
        return false;
    zrdb::ZRSQLObject::initialize(other);
    *this = *image;
    return initialize();
}

} // namespace dataengine
