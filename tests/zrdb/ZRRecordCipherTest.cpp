#include "zrdb/ZRRecordCipher.h"

#include "common/crypt/ZRArchive.h"
#include "platform/CFile.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Records are keyed by the same rule as the encrypting archive's strings (the first half of the password's
// UTF-16LE bytes), so each reads what the other wrote, whatever the password holds.
TEST(ZRRecordCipher, KeysAsTheEncryptingArchiveDoes)
{
    for (const std::wstring password : {L"secret", L"p\u00e4ss \U0001F600", L""}) {
        SCOPED_TRACE(password.size());
        const zrdb::ZRRecordCipher cipher(password);
        zrplatform::CFile unopened;
        zrcrypt::ZRArchive archive(&unopened, zrplatform::CArchive::store);
        archive.setPassword(password);
        EXPECT_EQ(L"r\u00e9cord", archive.decryptToString(cipher.encrypt(L"r\u00e9cord")));
        EXPECT_EQ(L"back", cipher.decryptToString(archive.encrypt(L"back")));
    }
    // Only the first half of the bytes counts: "ab" keys with the byte of 'a' alone.
    EXPECT_EQ(L"x", zrdb::ZRRecordCipher(L"ab").decryptToString(zrdb::ZRRecordCipher(L"aZ").encrypt(L"x")));
}

} // namespace
