/*
 * Checks the encrypted archive on two levels: block operations in memory, and strings and integers
 * streamed through a real file. A streamed value is a four-byte length followed by an encrypted
 * message, so the tests look at the raw file bytes as well as at what is read back. The fixture's
 * write and read open the same path with a password and pass the archive to a callback; writeRaw
 * puts handmade bytes there to try broken input. Passwords matter only in part, which has its own
 * tests.
 */
#include "PhmVectors.h"

#include "common/UTF8Conversion.h"
#include "common/ZRException.h"
#include "common/crypt/ZRAESEncDec.h"
#include "common/crypt/ZRArchive.h"
#include "common/crypt/ZRCryptException.h"
#include "platform/CArchiveException.h"
#include "platform/Text.h"

#include "CryptFailure.h"
#include "tests/support/ArchiveCause.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

using namespace zrcrypt;
using phmtest::Bytes;
using zrcommon::ZRByteBuffer;
using zrplatform::CArchive;
using zrplatform::CArchiveException;
using zrplatform::CFile;
using fwktest::archiveCauseOf;

namespace {

const std::string INVALID = "AES PHM Decryption: Invalid Ciphertext or Key";

ZRByteBuffer bufferOf(const Bytes& b)
{
    return ZRByteBuffer(b.data(), static_cast<int32_t>(b.size()));
}

Bytes bytesOf(const ZRByteBuffer& b)
{
    return Bytes(b.data, b.data + b.length);
}

// Block operations never touch the stream, so an archive over a file that is never opened serves them.
struct Cipher {
    explicit Cipher(const std::wstring& password) { archive.setPassword(password); }
    // Must stand before the archive, which is given its address: members are built in this order
    // and destroyed in reverse.
    CFile unopened;
    ZRArchive archive{&unopened, CArchive::store};
};

class ZRArchiveFile : public ::testing::Test {
protected:
    // Runs after failures too, so no file is left behind.
    void TearDown() override { std::remove(m_Path.c_str()); }

    std::wstring path() const { return zrcommon::fromUTF8(m_Path); }

    void write(const std::wstring& password, const std::function<void(ZRArchive&)>& body)
    {
        CFile file;
        // A failed ASSERT leaves only this helper; the body is then not called, but the test
        // itself goes on.
        ASSERT_TRUE(file.Open(path(), CFile::modeCreate | CFile::modeWrite));
        ZRArchive ar(&file, CArchive::store);
        ar.setPassword(password);
        body(ar);
        ar.Close();
    }

    void read(const std::wstring& password, const std::function<void(ZRArchive&)>& body)
    {
        CFile file;
        ASSERT_TRUE(file.Open(path(), CFile::modeRead));
        // The archive is declared after the file and so is destroyed first, while the file still
        // exists.
        ZRArchive ar(&file, CArchive::load);
        ar.setPassword(password);
        body(ar);
    }

    Bytes fileBytes()
    {
        CFile file;
        // The function returns a value, which rules out ASSERT_TRUE, as that needs a void
        // function.
        EXPECT_TRUE(file.Open(path(), CFile::modeRead));
        Bytes bytes(file.GetLength());
        file.Read(bytes.data(), static_cast<unsigned>(bytes.size()));
        return bytes;
    }

    void writeRaw(const Bytes& bytes)
    {
        CFile file;
        ASSERT_TRUE(file.Open(path(), CFile::modeCreate | CFile::modeWrite));
        file.Write(bytes.data(), static_cast<unsigned>(bytes.size()));
    }

    // The process id and the test name keep tests that run at the same time from sharing a file.
    std::string m_Path = ::testing::TempDir() + "zrarchive_" + std::to_string(::getpid()) + "_" +
                         ::testing::UnitTest::GetInstance()->current_test_info()->name();
};

Bytes lengthBytes(int32_t n)
{
    // Lengths are stored with the low byte first: 46 becomes 2E 00 00 00. The conversion to
    // unsigned gives negative numbers their two's complement bytes.
    const auto v = static_cast<uint32_t>(n);
    return {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8), static_cast<unsigned char>(v >> 16),
            static_cast<unsigned char>(v >> 24)};
}

} // namespace

TEST(ZRArchive, KeyMaterialIsTheFirstHalfOfTheUtf16Bytes)
{
    const auto vectors = phmtest::loadVectors("text");
    ASSERT_FALSE(vectors.empty());
    for (const auto& v : vectors) {
        const std::wstring password = zrcommon::fromUTF8(std::string(v.password.begin(), v.password.end()));
        const std::wstring expected = zrcommon::fromUTF8(std::string(v.plaintext.begin(), v.plaintext.end()));
        EXPECT_EQ(Cipher(password).archive.decryptToString(bufferOf(v.message)), expected);

        // A key made from all of the password's bytes opens none of it.
        if (!password.empty()) {
            // The UTF-16 form has twice as many bytes as the key uses. Taking them all gives
            // another key, so the failure proves that the archive really stops at half.
            const Bytes all = zrplatform::toUtf16LE(password);
            ZRAESEncDec wholeKey;
            wholeKey.setPassword(all.data(), static_cast<int>(all.size()));
            EXPECT_EQ(crypttest::failureOf([&] { wholeKey.decrypt(v.message.data(), static_cast<int>(v.message.size())); }),
                      INVALID);
        }
    }
}

TEST(ZRArchive, PasswordsAlikeInTheirFirstHalfKeyAlike)
{
    // A password of n UTF-16 units is 2n bytes, of which the first n make the key. For abcd these
    // are 61 00 62 00, the same as for abXY. For abc they are 61 00 62, so a change of the third
    // character goes unnoticed while a change of the second does not.
    struct Case { std::wstring writer, reader; bool opens; };
    const Case cases[] = {
        {L"abcd", L"abXY", true},
        {L"abc", L"ab\u0063\u0100", false},  // n differs: 3 bytes against 4
        {L"abc", L"abd", true},              // the third character is no key material
        {L"abc", L"acc", false},             // the third byte is the low byte of the second character
        {L"", L"", true},
        {L"\u00e9\u00e9", L"\u00e9Z", true},
    };
    for (const auto& c : cases) {
        const ZRByteBuffer message = Cipher(c.writer).archive.encrypt(std::wstring(L"record"));
        const Cipher reader(c.reader);
        if (c.opens)
            EXPECT_EQ(reader.archive.decryptToString(message), L"record");
        else
            EXPECT_EQ(crypttest::failureOf([&] { reader.archive.decryptToString(message); }), INVALID);
    }

    CFile unopened;
    // Clearing the password has to lead to the same key as an empty password, so a reader with an
    // empty one opens the message.
    ZRArchive cleared(&unopened, CArchive::store);
    cleared.setPassword(L"secret");
    cleared.clearPassword();
    EXPECT_EQ(Cipher(L"").archive.decryptToString(cleared.encrypt(std::wstring(L"x"))), L"x");
}

TEST(ZRArchive, BlockOperations)
{
    const Cipher cipher(L"secret");
    const Bytes plain = {0, 1, 2, 0xFF};
    ZRByteBuffer message, back;
    cipher.archive.encrypt(bufferOf(plain), message);
    EXPECT_EQ(message.length, 46);
    cipher.archive.decrypt(message, back);
    EXPECT_EQ(bytesOf(back), plain);
    // An empty buffer gives an empty string here and is not reported as an invalid message.
    EXPECT_EQ(cipher.archive.decryptToString(ZRByteBuffer()), L"");
}

TEST_F(ZRArchiveFile, StringsAreLengthAndMessage)
{
    const std::wstring texts[] = {L"", L"x", L"twenty characters!!!", L"Gr\u00fc\u00dfe \U0001F600"};
    write(L"pw", [&](ZRArchive& ar) {
        for (const auto& t : texts)
            ar << t;
    });

    const Bytes bytes = fileBytes();
    // The UTF-8 forms have 0, 1, 20 and 12 bytes. Only the third reaches 15, so it alone needs 61
    // bytes instead of 46.
    const int32_t lengths[] = {46, 46, 61, 46};
    size_t at = 0;
    for (int32_t length : lengths) {
        // Checked before the iterators are formed, which must not point past the end of the
        // vector.
        ASSERT_LE(at + 4 + static_cast<size_t>(length), bytes.size());
        EXPECT_EQ(Bytes(bytes.begin() + at, bytes.begin() + at + 4), lengthBytes(length));
        at += 4 + static_cast<size_t>(length);
    }
    EXPECT_EQ(at, bytes.size());
    // The message holds the UTF-8 bytes, no terminator.
    const ZRByteBuffer fourth(bytes.data() + bytes.size() - 46, 46);
    ZRByteBuffer plain;
    Cipher(L"pw").archive.decrypt(fourth, plain);
    EXPECT_EQ(bytesOf(plain), Bytes({'G', 'r', 0xC3, 0xBC, 0xC3, 0x9F, 'e', ' ', 0xF0, 0x9F, 0x98, 0x80}));

    read(L"pw", [&](ZRArchive& ar) {
        for (const auto& t : texts) {
            // Filled beforehand to show that a stored empty string really replaces the old
            // content.
            std::wstring back = L"previous";
            ar >> back;
            EXPECT_EQ(back, t);
        }
    });
    read(L"other", [&](ZRArchive& ar) {
        std::wstring back;
        EXPECT_EQ(crypttest::failureOf([&] { ar >> back; }), INVALID);
    });
}

TEST_F(ZRArchiveFile, IntegersAreDecimalTextAndCountsStayPlain)
{
    struct Case { int value; std::string text; };
    // The smallest int is written as a subtraction because 2147483648 is too large for an int
    // literal.
    const Case cases[] = {{-15, "-15"}, {0, "0"}, {2147483647, "2147483647"}, {-2147483647 - 1, "-2147483648"}};
    write(L"pw", [&](ZRArchive& ar) {
        for (const auto& c : cases) {
            ar << c.value;
            // The cast selects the operator of the base class, which writes the four bytes
            // unencrypted; without it the value could be taken for an encrypted integer.
            static_cast<CArchive&>(ar) << int32_t(3);
        }
    });

    const Bytes bytes = fileBytes();
    size_t at = 0;
    for (const auto& c : cases) {
        // One round takes 54 bytes: 4 for the length, 46 for the message and 4 for the plain
        // count, which therefore starts at offset 50.
        ASSERT_LE(at + 4 + 46 + 4, bytes.size());
        EXPECT_EQ(Bytes(bytes.begin() + at, bytes.begin() + at + 4), lengthBytes(46));
        ZRByteBuffer plain;
        Cipher(L"pw").archive.decrypt(ZRByteBuffer(bytes.data() + at + 4, 46), plain);
        EXPECT_EQ(bytesOf(plain), Bytes(c.text.begin(), c.text.end()));
        EXPECT_EQ(Bytes(bytes.begin() + at + 50, bytes.begin() + at + 54), lengthBytes(3));
        at += 54;
    }
    EXPECT_EQ(at, bytes.size());

    read(L"pw", [&](ZRArchive& ar) {
        for (const auto& c : cases) {
            int value = 0;
            int32_t count = 0;
            ar >> value;
            // Reading has to repeat the order of writing and the same cast, or the count would be
            // taken for the length of a message.
            static_cast<CArchive&>(ar) >> count;
            EXPECT_EQ(value, c.value);
            EXPECT_EQ(count, 3);
        }
    });
}

TEST_F(ZRArchiveFile, NonPositiveLengthKeepsTheString)
{
    write(L"", [](ZRArchive& ar) {
        // Two bare lengths with no message behind them, written through the base class.
        static_cast<CArchive&>(ar) << int32_t(0) << int32_t(-7);
        ar << std::wstring(L"after");
    });
    read(L"", [](ZRArchive& ar) {
        std::wstring text = L"kept";
        ar >> text;
        EXPECT_EQ(text, L"kept");
        ar >> text;
        EXPECT_EQ(text, L"kept");
        // Reading the next string correctly proves that a length of 0 or -7 used up its own four
        // bytes and nothing more.
        ar >> text;
        EXPECT_EQ(text, L"after");
    });
}

TEST_F(ZRArchiveFile, ImpossibleLengthsAreTheEndOfTheFile)
{
    const ZRByteBuffer message = Cipher(L"").archive.encrypt(std::wstring(L"a"));
    struct Case { int32_t length; size_t bytesFollowing; };
    // 1 and 45 are shorter than any message, 47 and 0x7FFFFFFF promise more bytes than follow, and
    // in the fourth case the file lacks the last byte of a proper 46. The cause is the end of the
    // file each time, not a failed decryption.
    const Case cases[] = {{1, 46}, {45, 46}, {47, 46}, {46, 45}, {0x7FFFFFFF, 46}};
    for (const auto& c : cases) {
        Bytes bytes = lengthBytes(c.length);
        bytes.insert(bytes.end(), message.data, message.data + c.bytesFollowing);
        writeRaw(bytes);
        read(L"", [&](ZRArchive& ar) {
            std::wstring text;
            EXPECT_EQ(archiveCauseOf([&] { ar >> text; }), CArchiveException::endOfFile) << c.length;
        });
    }
    // Here the file ends inside the length itself, after two of its four bytes.
    writeRaw(Bytes{46, 0});
    read(L"", [&](ZRArchive& ar) {
        std::wstring text;
        EXPECT_EQ(archiveCauseOf([&] { ar >> text; }), CArchiveException::endOfFile);
    });
}

TEST_F(ZRArchiveFile, ReadingAWrittenIntegerThatIsNotANumberFails)
{
    // Strings and integers share one stored form, so 12x decrypts without trouble and fails only
    // when it is turned into a number.
    write(L"", [](ZRArchive& ar) { ar << std::wstring(L"12x"); });
    read(L"", [](ZRArchive& ar) {
        int value = 0;
        try {
            ar >> value;
            ADD_FAILURE();
        } catch (const zrcommon::ZRException& e) {
            EXPECT_EQ(e.message, L"ZRNumbers::toInt failed!");
        }
    });
}
