#pragma once
// The 256-byte block that identifies a database of this program, records the format version it was written
// with and holds the SHA-256 digest of the database password. It is the one record not encrypted with the
// password, so it can be read and tested before the password is known.
#include <string>

#include "common/ZRByteBuffer.h"
#include "common/crypt/ZRSHA256.h"
#include "zrdb/ZRSQLObject.h"

namespace zrplatform {
class CArchive;
}

namespace dataengine {

// The row of table t2; the block is its column "data".
class FileHeader : public zrdb::ZRSQLObject {
    ZR_DECLARE_DYNCREATE(FileHeader)

public:
    static constexpr int BLOCK_SIZE = 256;

    FileHeader();
    FileHeader(const FileHeader& other) = default;
    FileHeader& operator=(const FileHeader& other) = default;
    ~FileHeader() override = default;

    bool initialize(const zrdb::ZRSQLObject* other) override;
    // A stored header always carries the current hash and the program version.
    int getUpdateQuery(std::wstring& out, bool store, bool count) override;

    // Hash := SHA-256 of the UTF-8 bytes of the password (the digest of zero bytes for an empty one).
    void setPassword(const std::wstring& password);
    // Whether the hash is that of the password.
    bool isPassword(const std::wstring& password) const;

    // Writes the block for the current hash and program version; the file version becomes the program's.
    void build(zrcommon::ZRByteBuffer& out);
    // Checks and reads a block of BLOCK_SIZE bytes; 0 or a result code (4, 6, 7, 9, 10).
    int parse(const unsigned char* block);
    // The block at the start of a file of the older format: loading parses it (a short file reads as zeros
    // after its end); storing writes a freshly built block and answers 0.
    int serializeBlock(zrplatform::CArchive& ar);
    // Reads and parses the first BLOCK_SIZE bytes of a file; 0 or a result code (1, 2, 4, 6, 7, 9, 10, 16).
    int readFromFile(const std::wstring& path);

    bool isFileVersionAtLeast(int major, int minor) const;
    std::wstring getFileVersionText() const;
    std::wstring getProgramVersionText() const;

    int getFileMajorVersion() const { return m_nFileMajor; }
    int getFileMinorVersion() const { return m_nFileMinor; }
    int getProgramMajorVersion() const { return m_nProgramMajor; }
    int getProgramMinorVersion() const { return m_nProgramMinor; }
    const zrcrypt::ZRSHA256& getPasswordHash() const { return m_PasswordHash; }

protected:
    // A loaded block must parse; a row without a block is accepted.
    bool initialize() override;
    std::wstring getTableName() const override { return L"t2"; }

private:
    zrcommon::ZRByteBuffer m_Block;
    int m_nProgramMajor = 4;
    int m_nProgramMinor = 0;
    int m_nFileMajor = -1;
    int m_nFileMinor = -1;
    zrcrypt::ZRSHA256 m_PasswordHash;
};

// Version 1 later than version 2.
bool isVersionNewer(int major1, int minor1, int major2, int minor2);
// Version 1 equal to or later than version 2.
bool isVersionAtLeast(int major1, int minor1, int major2, int minor2);

} // namespace dataengine
