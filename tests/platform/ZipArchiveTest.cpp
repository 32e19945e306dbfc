/*
 * Packs bytes into password-protected zip archives, extracts them again and exchanges archives
 * with unzip, zip and Python's zipfile. The helpers make repeatable content, move it through files
 * and forge the size an entry states. Damage, a wrong password and a size over the limit must end
 * in ZipException, whereas a missing entry is an ordinary empty result. The tests against other
 * tools run shell commands in a temporary folder.
 */
#include "platform/ZipArchive.h"

#include "tests/support/HeapLimit.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using zrplatform::ZipArchive;
using zrplatform::ZipException;

namespace {

using Bytes = std::vector<unsigned char>;

// Repeatable content that depends on the length alone: index 1 gives 7919 >> 3 = 989, cut to the
// byte 221. A length of 0 gives an empty vector.
Bytes sample(size_t n)
{
    Bytes bytes(n);
    for (size_t i = 0; i < n; ++i)
        bytes[i] = static_cast<unsigned char>((i * 7919) >> 3);
    return bytes;
}

Bytes readFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    // The empty braces are the end-of-stream iterator. A file that cannot be opened reads as no
    // bytes, so a comparison with real content fails.
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

void writeFile(const std::filesystem::path& path, const Bytes& bytes)
{
    // The stream is a temporary and closes at the end of the statement, so the file is complete
    // before another program opens it.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<long>(bytes.size()));
}

int run(const std::string& command)
{
    // The raw status is returned. The callers only tell zero, success, from anything else.
    return std::system(command.c_str());
}

// A missing entry is thrown as runtime_error, so a test that expects ZipException does not pass
// merely because the entry was not found.
Bytes extracted(const Bytes& archive, const std::string& password, uint64_t maxSize = 1u << 30)
{
    const auto entry = ZipArchive::extract(archive.data(), archive.size(), "CompressedFile", password, maxSize);
    if (!entry)
        throw std::runtime_error("no entry");
    return *entry;
}

// The archive with the entry's stated size changed: the local header and the central directory both carry it.
Bytes claiming(Bytes archive, uint32_t stated, uint32_t claim)
{
    // The size is searched for as four bytes, low byte first: 20000 is 0x4E20, so the pattern is
    // 20 4E 00 00. Each place where it occurs is overwritten with the claim in the same byte
    // order. Writing the loop bound as i + 4 keeps it from wrapping for an archive shorter than
    // four bytes.
    for (size_t i = 0; i + 4 <= archive.size(); ++i)
        if (archive[i] == (stated & 0xFF) && archive[i + 1] == ((stated >> 8) & 0xFF)
            && archive[i + 2] == ((stated >> 16) & 0xFF) && archive[i + 3] == (stated >> 24))
            for (int b = 0; b < 4; ++b)
                archive[i + static_cast<size_t>(b)] = static_cast<unsigned char>(claim >> (8 * b));
    return archive;
}

TEST(ZipArchiveTest, RoundTripWithAndWithoutPassword)
{
    // Covers an entry without content, a single byte, and one longer than 64 KiB, each with a
    // password holding a byte beyond ASCII and with none.
    for (const size_t n : {size_t{0}, size_t{1}, size_t{70000}})
        for (const char* password : {"s3cr\xE9t", ""}) {
            const Bytes plain = sample(n);
            const Bytes archive = ZipArchive::pack("CompressedFile", plain.data(), plain.size(), password);
            EXPECT_EQ(plain, extracted(archive, password)) << n;
        }
}

TEST(ZipArchiveTest, AnsiPasswordBytes)
{
    EXPECT_EQ("abc", ZipArchive::ansiPassword(L"abc"));
    // In Windows-1252 the e with acute is 0xE9 and the euro sign 0x80. The check mark has no place
    // there and becomes a question mark.
    EXPECT_EQ("\xE9\x80x?", ZipArchive::ansiPassword(L"\u00E9\u20ACx\u2713"));
}

TEST(ZipArchiveTest, ArchivesOpenWithTheZipTools)
{
    fwktest::TemporaryFolder folder;
    const Bytes plain = sample(5000);
    writeFile(folder.path() / "ours.zip", ZipArchive::pack("CompressedFile", plain.data(), plain.size(), "pass word"));
    // Asserted, since the comparison that follows needs the extracted file. The quotes keep the
    // blank inside the password.
    ASSERT_EQ(0, run("cd '" + folder.path().string() + "' && unzip -qq -P 'pass word' ours.zip"));
    EXPECT_EQ(plain, readFile(folder.path() / "CompressedFile"));
    // The file already exists from the run before, so -o is given to overwrite it without a prompt
    // that would wait for input.
    EXPECT_NE(0, run("cd '" + folder.path().string() + "' && unzip -qq -o -P wrong ours.zip 2>/dev/null"));

    // Python's zipfile reads what we write, and we read what it writes (it cannot encrypt).
    const std::string python = "python3 -c \"import zipfile,sys; d=sys.argv[1]; "
                               "z=zipfile.ZipFile(d+'/ours.zip'); open(d+'/py.bin','wb').write(z.read('CompressedFile', pwd=b'pass word')); "
                               "w=zipfile.ZipFile(d+'/python.zip','w',zipfile.ZIP_DEFLATED); w.writestr('CompressedFile', open(d+'/py.bin','rb').read()); w.close()\" '"
        + folder.path().string() + "'";
    ASSERT_EQ(0, run(python));
    EXPECT_EQ(plain, readFile(folder.path() / "py.bin"));
    // This archive is unencrypted, hence the empty password.
    EXPECT_EQ(plain, extracted(readFile(folder.path() / "python.zip"), ""));

    // And the zip tool's encrypted archives open here.
    writeFile(folder.path() / "CompressedFile", plain);
    // The content file was written afresh above, because the run with the wrong password had leave
    // to overwrite it.
    ASSERT_EQ(0, run("cd '" + folder.path().string() + "' && zip -qq -P 'pass word' theirs.zip CompressedFile"));
    EXPECT_EQ(plain, extracted(readFile(folder.path() / "theirs.zip"), "pass word"));
    EXPECT_THROW(extracted(readFile(folder.path() / "theirs.zip"), "pass wore"), ZipException);
}

TEST(ZipArchiveTest, DamagedArchivesAreRefused)
{
    const Bytes plain = sample(20000);
    const Bytes archive = ZipArchive::pack("CompressedFile", plain.data(), plain.size(), "pw");
    // The archive is sound and only the name is unknown, so the answer is an empty optional and no
    // exception.
    const auto entry = ZipArchive::extract(archive.data(), archive.size(), "Other", "pw", 1u << 30);
    EXPECT_FALSE(entry.has_value()) << "no entry of that name";
    EXPECT_THROW(extracted(archive, "wrong"), ZipException);
    // One byte below the real size is already too small a limit, although archive and password are
    // right.
    EXPECT_THROW(extracted(archive, "pw", plain.size() - 1), ZipException) << "larger than allowed";
    // The central directory stands at the end of a zip file, so the first half has lost it.
    EXPECT_THROW(extracted(Bytes(archive.begin(), archive.begin() + static_cast<long>(archive.size() / 2)), "pw"), ZipException);
    EXPECT_THROW(extracted(Bytes{'P', 'K', 3, 4}, "pw"), ZipException);
    EXPECT_THROW(extracted(Bytes(), "pw"), ZipException);
    for (const size_t at : {size_t{60}, archive.size() / 2}) {
        Bytes altered = archive;
        // XOR with a value other than zero is certain to change the byte.
        altered[at] ^= 0x5A;
        EXPECT_THROW(extracted(altered, "pw"), ZipException) << at;
    }
    // An entry that states a smaller size than it inflates to.
    EXPECT_THROW(extracted(claiming(archive, plain.size(), plain.size() - 100), "pw"), ZipException);
}

TEST(ZipArchiveTest, WhatIsReadFollowsTheDataNotTheSizeAnEntryClaims)
{
    const Bytes plain = sample(20000);
    const Bytes archive = ZipArchive::pack("CompressedFile", plain.data(), plain.size(), "pw");
    // A limit of 1 TiB lies above both claims, so the refusal cannot come from the size limit and
    // has to come from the data.
    const uint64_t noLimit = uint64_t{1} << 40;
    // Some 2 GiB claimed, 20,000 bytes there; and an entry that inflates past what it claims.
    for (const uint32_t claim : {uint32_t{0x7FFFFFF0}, uint32_t{1000}}) {
        const Bytes damaged = claiming(archive, plain.size(), claim);
        // Made after the damaged copy, so it bears on the extraction and not on building the
        // input. Reserving the claimed size up front would not fit into 256 KiB.
        const fwktest::HeapLimit limit(256 * 1024);
        EXPECT_THROW(extracted(damaged, "pw", noLimit), ZipException) << claim;
    }
}

} // namespace
