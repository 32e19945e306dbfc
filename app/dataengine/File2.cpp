#include "dataengine/File2.h"

#include "common/SystemTimes.h"
#include "common/UTF8Conversion.h"
#include "common/XMLHelpers.h"
#include "common/ZRFileUtils.h"
#include "dataengine/AttachmentCipher.h"
#include "dataengine/AttachmentPacking.h"
#include "dataengine/ProgramHelpers.h"
#include "dataengine/ValueParsing.h"
#include "platform/Format.h"
#include "platform/PosixFiles.h"
#include "platform/Text.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cwctype>

namespace dataengine {

ZR_IMPLEMENT_DYNCREATE(File2)

namespace {

// Creates the file only when no entry of that name exists, and never through a link.
enum class Created { yes, taken, failed };

Created writeNewFile(const std::wstring& path, const unsigned char* bytes, int length)
{
    const std::string narrow = zrcommon::toUTF8(path);
    const int fd = ::open(narrow.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0)
        return errno == EEXIST ? Created::taken : Created::failed;
    const bool allWritten = zrplatform::writeAll(fd, bytes, static_cast<size_t>(length));
    if (::close(fd) == 0 && allWritten)
        return Created::yes;
    ::unlink(narrow.c_str());
    return Created::failed;
}

} // namespace

std::wstring safeFileName(const std::wstring& name)
{
    const size_t cut = name.find_last_of(L"/\\");
    std::wstring last = cut == std::wstring::npos ? name : name.substr(cut + 1);
    for (wchar_t& c : last)
        if (c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0))
            c = L'_';
    if (last.empty() || last == L"." || last == L"..")
        return L"attachment";
    return last;
}

File2::File2(int fileFlags) : flags(fileFlags)
{
    creationDate = zrcommon::getCurrentTime();
    modificationDate = creationDate;
    bindColumns();
}

File2::File2(const File2& other) : zrdb::ZRSQLObject(other), flags(other.flags)
{
    copyFrom(other);
}

File2& File2::operator=(const File2& other)
{
    if (this != &other) {
        zrdb::ZRSQLObject::operator=(other);
        copyFrom(other);
        bindColumns();
    }
    return *this;
}

void File2::copyFrom(const File2& other)
{
    content = other.content;
    data = other.data;
    flags = other.flags;
    creationDate = other.creationDate;
    modificationDate = other.modificationDate;
    size = other.size;
    header = other.header;
}

void File2::bindColumns()
{
    removeParam(L"data");
    removeParam(L"data2");
    addParam(zrdb::ZRSQLParam(L"data2", &header));
    if (flags & FLAG_CONTENT)
        addParam(zrdb::ZRSQLParam(L"data", &data));
}

int File2::loadFromFile(const std::wstring& path)
{
    if (!zrcommon::ZRFileUtils::fileExists(path))
        return 1;
    const uint64_t length = zrcommon::ZRFileUtils::getFileSize(path);
    if (length == 0)
        return 23;
    // Refused as a file that cannot be read: its length would overflow the 32-bit sizes it is stored with.
    if (length > static_cast<uint64_t>(kMaxFileSize))
        return 2;
    zrcommon::ZRByteBuffer bytes;
    int osError = 0;
    if (!readWholeFile(path, kMaxFileSize, bytes, &osError)) {
        if (osError == ENOENT || osError == ENOTDIR)
            return 1;
        // Nearest to a file held open by another program.
        if (osError == EBUSY || osError == ETXTBSY)
            return 16;
        return 2;
    }
    if (bytes.length == 0)
        return 23;
    content = zrdb::ZRBLOBItem(new zrcommon::ZRByteBuffer(std::move(bytes)));
    size = content.getDataBuffer()->length;
    flags |= FLAG_CONTENT;
    bindColumns();
    setNew();
    return 0;
}

int File2::saveToFolder(const std::wstring& folder, const std::wstring& name, std::wstring& writtenPath) const
{
    if (getSize() == 0)
        return 3;
    writtenPath.clear();
    std::wstring target = folder;
    if (!target.empty() && (target.back() == L'\\' || target.back() == L'/'))
        target.pop_back();
    const std::wstring fileName = safeFileName(name);
    const std::wstring extension = zrcommon::ZRFileUtils::splitPath(4, fileName);
    const std::wstring title = fileName.substr(0, fileName.size() - extension.size());
    for (int n = 0; n < INT_MAX; ++n) {
        const std::wstring candidate = target + L"/"
            + (n == 0 ? fileName : title + zrplatform::formatString(L"(%d)", n) + extension);
        switch (writeNewFile(candidate, getData(), getSize())) {
        case Created::yes:
            writtenPath = candidate;
            return 0;
        case Created::taken:
            continue;
        case Created::failed:
            return 2;
        }
    }
    return 2;
}

int File2::getSize() const
{
    return content.isValid() ? content.getDataBuffer()->length : 0;
}

const unsigned char* File2::getData() const
{
    return content.isValid() ? content.getDataBuffer()->data : nullptr;
}

int File2::getUpdateQuery(std::wstring& query, bool store, bool count)
{
    if (store && (getState() == STATE_NEW || getState() == STATE_UPDATE)) {
        if (flags & FLAG_CONTENT)
            data = packAttachment(content.isValid() ? *content.getDataBuffer() : zrcommon::ZRByteBuffer());
        zrplatform::XMLNode element = zrplatform::XMLNode::createXMLTopNode(L"file");
        zrcommon::xmlAddAttribute(element, L"creationdate", systemTimeToStoredDate(creationDate));
        zrcommon::xmlAddAttribute(element, L"modificationdate", systemTimeToStoredDate(modificationDate));
        zrcommon::xmlAddIntAttribute(element, L"filesize", size);
        header = attachmentKeys()->encryptText(zrcommon::xmlToString(element));
    }
    return zrdb::ZRSQLObject::getUpdateQuery(query, store, count);
}

bool File2::initialize()
{
    if (!isLoaded())
        return true;
    if (flags & FLAG_CONTENT)
        content = zrdb::ZRBLOBItem(new zrcommon::ZRByteBuffer(unpackAttachment(data)));
    const zrplatform::XMLNode element = zrplatform::XMLNode::parseString(attachmentKeys()->decryptText(header));
    std::wstring created;
    std::wstring modified;
    int storedSize = 0;
    if (!zrcommon::xmlGetAttribute(element, L"creationdate", created)
        || !zrcommon::xmlGetAttribute(element, L"modificationdate", modified)
        || !zrcommon::xmlGetIntAttribute(element, L"filesize", storedSize))
        return false;
    creationDate = storedDateToSystemTime(created);
    modificationDate = storedDateToSystemTime(modified);
    size = storedSize;
    return true;
}

bool File2::initialize(const zrdb::ZRSQLObject* other)
{
    const auto* file = dynamic_cast<const File2*>(other);
    if (!file)
        return false;
    zrdb::ZRSQLObject::initialize(other);
    *this = *file;
    return initialize();
}

} // namespace dataengine
