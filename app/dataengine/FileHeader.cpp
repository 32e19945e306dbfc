#include "dataengine/FileHeader.h"

#include "common/UTF8Conversion.h"
#include "common/ZRByteBuffer.h"
#include "common/ZRNumbers.h"
#include "common/crypt/ZRScramble.h"
#include "platform/CArchive.h"
#include "platform/FileStart.h"
#include "platform/Format.h"

#include <cstring>
#include <vector>

namespace dataengine {

using zrcommon::ZRNumbers;

namespace {

constexpr char SIGNATURE[] = "061220040612200406122004";
constexpr int SIGNATURE_LENGTH = 24;
constexpr int VERSION_OFFSET = 24;
constexpr int HASH_OFFSET = 192;

} // namespace

ZR_IMPLEMENT_DYNCREATE(FileHeader)

FileHeader::FileHeader()
{
    m_PasswordHash.calculate(nullptr, 0);
    addParam(zrdb::ZRSQLParam(L"data", &m_Block));
}

bool FileHeader::initialize()
{
    if (!isLoaded() || m_Block.length == 0)
        return true;
    if (m_Block.length < BLOCK_SIZE)
        return false; // a cut block cannot be parsed
    return parse(m_Block.data) == 0;
}

bool FileHeader::initialize(const zrdb::ZRSQLObject* other)
{
    ZRSQLObject::initialize(other);
    *this = *static_cast<const FileHeader*>(other);
    return initialize();
}

int FileHeader::getUpdateQuery(std::wstring& out, bool store, bool count)
{
    if (store && (getState() == STATE_NEW || getState() == STATE_UPDATE))
        build(m_Block);
    return ZRSQLObject::getUpdateQuery(out, store, count);
}

void FileHeader::setPassword(const std::wstring& password)
{
    std::string bytes = zrcommon::toUTF8(password);
    m_PasswordHash.calculate(reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
    zrcommon::secureZero(bytes.data(), bytes.size());
}

bool FileHeader::isPassword(const std::wstring& password) const
{
    std::string bytes = zrcommon::toUTF8(password);
    zrcommon::ZRByteBuffer buffer(reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int32_t>(bytes.size()));
    zrcommon::secureZero(bytes.data(), bytes.size());
    const bool matches = m_PasswordHash.verify(buffer);
    zrcommon::secureZero(buffer.data, static_cast<size_t>(buffer.length));
    return matches;
}

void FileHeader::build(zrcommon::ZRByteBuffer& out)
{
    zrcommon::ZRByteBuffer block(BLOCK_SIZE);
    std::memset(block.data, 0, BLOCK_SIZE);
    std::memcpy(block.data, SIGNATURE, SIGNATURE_LENGTH);

    const std::string version = zrcommon::toUTF8(zrplatform::formatString(L"%02d%02d", m_nProgramMajor, m_nProgramMinor));
    std::memcpy(block.data + VERSION_OFFSET, version.data(), std::min<size_t>(version.size(), 4));
    m_nFileMajor = m_nProgramMajor;
    m_nFileMinor = m_nProgramMinor;

    std::memcpy(block.data + HASH_OFFSET, m_PasswordHash.getBuffer(), zrcrypt::ZRSHA256::DIGEST_LENGTH);
    zrcrypt::scrambleBytes(block.data, BLOCK_SIZE);
    out = std::move(block);
}

int FileHeader::parse(const unsigned char* block)
{
    if (!block)
        return 4;
    m_nFileMajor = -1;
    m_nFileMinor = -1;

    zrcommon::ZRByteBuffer plain(block, BLOCK_SIZE);
    zrcrypt::scrambleBytes(plain.data, BLOCK_SIZE);

    if (std::memcmp(plain.data, SIGNATURE, SIGNATURE_LENGTH) != 0)
        return 6;

    const unsigned char* version = plain.data + VERSION_OFFSET;
    if (!ZRNumbers::isDigit(version[0]) || !ZRNumbers::isDigit(version[1]))
        return 9;
    m_nFileMajor = (version[0] - '0') * 10 + (version[1] - '0');
    if (m_nFileMajor > m_nProgramMajor)
        return 7;
    if (!ZRNumbers::isDigit(version[2]) || !ZRNumbers::isDigit(version[3]))
        return 10;
    m_nFileMinor = (version[2] - '0') * 10 + (version[3] - '0');

    m_PasswordHash.initialize(plain.data + HASH_OFFSET, zrcrypt::ZRSHA256::DIGEST_LENGTH);
    return 0;
}

int FileHeader::serializeBlock(zrplatform::CArchive& ar)
{
    zrcommon::ZRByteBuffer block(BLOCK_SIZE);
    if (ar.IsLoading()) {
        std::memset(block.data, 0, BLOCK_SIZE);
        ar.Read(block.data, BLOCK_SIZE);
        return parse(block.data);
    }
    build(block);
    ar.Write(block.data, BLOCK_SIZE);
    return 0;
}

int FileHeader::readFromFile(const std::wstring& path)
{
    std::vector<unsigned char> bytes;
    switch (zrplatform::readFileStart(path, BLOCK_SIZE, bytes)) {
    case zrplatform::FileStartResult::NotFound: return 1;
    case zrplatform::FileStartResult::SharingViolation: return 16;
    case zrplatform::FileStartResult::OpenFailed: return 2;
    case zrplatform::FileStartResult::Read: break;
    }
    if (bytes.size() < static_cast<size_t>(BLOCK_SIZE))
        return 4;
    return parse(bytes.data());
}

bool FileHeader::isFileVersionAtLeast(int major, int minor) const
{
    return isVersionAtLeast(m_nFileMajor, m_nFileMinor, major, minor);
}

std::wstring FileHeader::getFileVersionText() const
{
    return zrplatform::formatString(L"%d.%d", m_nFileMajor, m_nFileMinor);
}

std::wstring FileHeader::getProgramVersionText() const
{
    return zrplatform::formatString(L"%d.%d", m_nProgramMajor, m_nProgramMinor);
}

bool isVersionNewer(int major1, int minor1, int major2, int minor2)
{
    return major1 > major2 || (major1 == major2 && minor1 > minor2);
}

bool isVersionAtLeast(int major1, int minor1, int major2, int minor2)
{
    return major1 > major2 || (major1 == major2 && minor1 >= minor2);
}

} // namespace dataengine
