#pragma once
// Writes files of the older single-file format for tests, as that format lays them out: the scrambled
// 256-byte header block, then the records through the encrypting archive keyed with the password. Counts go
// either as plain 4-byte integers or as the archive's encrypted decimal text.
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "common/UTF8Conversion.h"
#include "common/crypt/ZRArchive.h"
#include "common/crypt/ZRSHA256.h"
#include "common/crypt/ZRScramble.h"
#include "dataengine/FileHeader.h"
#include "platform/CFile.h"
#include "tests/dataengine/TestDatabase.h"

namespace dataengine::test {

enum class CountForm { plain, encryptedText };

struct OlderFormatFile {
    std::string versionDigits; // "0100" is the first layout
    std::wstring password;
    CountForm counts = CountForm::plain;
    std::vector<std::wstring> forms; // each record's XML
    std::vector<std::wstring> items;
    std::wstring properties;     // the first layout's properties record
    std::wstring headerDocument; // the first layout's header record
    std::wstring database;       // the later layouts' one document
    // When set, written instead of the first layout's counted forms and items.
    std::function<void(zrcrypt::ZRArchive&)> records;

    int major() const { return std::stoi(versionDigits.substr(0, 2)); }
    int minor() const { return std::stoi(versionDigits.substr(2, 2)); }
    bool atLeast(int wantedMajor, int wantedMinor) const
    {
        return major() > wantedMajor || (major() == wantedMajor && minor() >= wantedMinor);
    }

    void write(const std::wstring& path) const
    {
        zrcommon::ZRByteBuffer block(FileHeader::BLOCK_SIZE);
        std::memset(block.data, 0, FileHeader::BLOCK_SIZE);
        std::memcpy(block.data, kHeaderSignature, 24);
        std::memcpy(block.data + 24, versionDigits.data(), 4);
        const std::string passwordBytes = zrcommon::toUTF8(password);
        zrcrypt::ZRSHA256 hash;
        hash.calculate(reinterpret_cast<const unsigned char*>(passwordBytes.data()),
                       static_cast<int>(passwordBytes.size()));
        std::memcpy(block.data + 192, hash.getBuffer(), zrcrypt::ZRSHA256::DIGEST_LENGTH);
        zrcrypt::scrambleBytes(block.data, FileHeader::BLOCK_SIZE);

        zrplatform::CFile file;
        file.Open(path, zrplatform::CFile::modeCreate | zrplatform::CFile::modeWrite);
        zrcrypt::ZRArchive archive(&file, zrplatform::CArchive::store);
        archive.Write(block.data, FileHeader::BLOCK_SIZE);
        archive.setPassword(password);
        if (versionDigits == "0100") {
            archive << properties << headerDocument;
            if (records)
                records(archive);
            else {
                writeCounted(archive, forms);
                writeCounted(archive, items);
            }
        } else
            archive << database;
        archive.Close();
    }

private:
    void writeCounted(zrcrypt::ZRArchive& archive, const std::vector<std::wstring>& records) const
    {
        const int count = static_cast<int>(records.size());
        if (counts == CountForm::plain)
            static_cast<zrplatform::CArchive&>(archive) << static_cast<int32_t>(count);
        else
            archive << count;
        for (const std::wstring& record : records)
            archive << record;
    }
};

} // namespace dataengine::test
