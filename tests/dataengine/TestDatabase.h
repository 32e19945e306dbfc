#pragma once
// An open database for tests: properties and a file header of a chosen version, installed while it lives.
#include "common/crypt/ZRScramble.h"
#include "dataengine/OpenDatabase.h"
#include "dataengine/Properties.h"

#include <cstring>
#include <stdexcept>

namespace dataengine::test {

class TestDatabase : public OpenDatabase {
public:
    explicit TestDatabase(const char* versionDigits = "0400")
    {
        setFileVersion(versionDigits);
        installOpenDatabase(this);
    }
    ~TestDatabase() override { installOpenDatabase(nullptr); }

    Properties& getProperties() override { return properties; }
    const FileHeader& getFileHeader() override { return header; }

    // The header as read from a file that carries these four version digits.
    void setFileVersion(const char* digits)
    {
        zrcommon::ZRByteBuffer block(FileHeader::BLOCK_SIZE);
        std::memset(block.data, 0, FileHeader::BLOCK_SIZE);
        std::memcpy(block.data, "061220040612200406122004", 24);
        std::memcpy(block.data + 24, digits, 4);
        zrcrypt::scrambleBytes(block.data, FileHeader::BLOCK_SIZE);
        if (header.parse(block.data) != 0)
            throw std::invalid_argument("unreadable version digits");
    }

    Properties properties;
    FileHeader header;
};

} // namespace dataengine::test
