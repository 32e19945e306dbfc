#pragma once
// An open database for tests: properties and a file header of a chosen version, in scope on the thread
// that made it while it lives; and the stored forms the tests build rows and headers from.
#include "common/crypt/ZRScramble.h"
#include "dataengine/OpenDatabase.h"
#include "dataengine/Properties.h"

#include <cstring>
#include <stdexcept>

namespace dataengine::test {

constexpr const char* kHeaderSignature = "061220040612200406122004";

// A header block as a file holds it: the signature, four version digits and zeros, scrambled.
inline zrcommon::ZRByteBuffer headerBlock(const char* signature, const char* versionDigits)
{
    zrcommon::ZRByteBuffer block(FileHeader::BLOCK_SIZE);
    std::memset(block.data, 0, FileHeader::BLOCK_SIZE);
    std::memcpy(block.data, signature, std::strlen(signature));
    std::memcpy(block.data + 24, versionDigits, 4);
    zrcrypt::scrambleBytes(block.data, FileHeader::BLOCK_SIZE);
    return block;
}

// A row as the connection hands it over: loaded, with the bytes of its "data" column.
template <class Row>
class LoadedRow : public Row {
public:
    explicit LoadedRow(const zrcommon::ZRByteBuffer& column)
    {
        this->updateFromBLOB(L"data", column);
        this->setState(Row::STATE_OK_LOADED);
    }
};

class TestDatabase {
public:
    explicit TestDatabase(const char* versionDigits = "0400") { setFileVersion(versionDigits); }
    TestDatabase(const TestDatabase&) = delete;
    TestDatabase& operator=(const TestDatabase&) = delete;

    // The header as read from a file that carries these four version digits.
    void setFileVersion(const char* digits)
    {
        if (header.parse(headerBlock(kHeaderSignature, digits).data) != 0)
            throw std::invalid_argument("unreadable version digits");
    }

    Properties properties;
    FileHeader header;

private:
    DatabaseScope m_Scope{header, properties};
};

} // namespace dataengine::test
