/*
 * Pins down the 256-byte header block of a database file: the bytes build() produces, the codes
 * parse() and readFromFile() return, how versions compare, and how the block travels in a database
 * row or an archive. Expected blocks are given as hex text, so a change of layout shows up as a
 * difference between two strings. Several tests build a block with one FileHeader and hand its
 * bytes to a second, which makes writing and reading check each other. The file tests work in a
 * temporary directory that their fixture creates and removes.
 */
#include <gtest/gtest.h>

#include "TestDatabase.h"
#include "common/crypt/ZRHex.h"
#include "dataengine/FileHeader.h"
#include "platform/CArchive.h"
#include "platform/FilePath.h"

#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace dataengine;
namespace fs = std::filesystem;

namespace {

std::string hexOf(const zrcommon::ZRByteBuffer& b)
{
    const zrcommon::ZRByteBuffer hex = zrcrypt::bytesToHex(b.data, b.length);
    return std::string(hex.data, hex.data + hex.length);
}

// Signature, version "0400", reserved zeros; only the digest rows differ between passwords.
const std::string kCommonRows =
    "3037333136353633383F3B393E3D3E3B2027232126252623282D2A2B1C1D1E1F"
    "202122232425262728292A2B2C2D2E2F303132333435363738393A3B3C3D3E3F"
    "404142434445464748494A4B4C4D4E4F505152535455565758595A5B5C5D5E5F"
    "606162636465666768696A6B6C6D6E6F707172737475767778797A7B7C7D7E7F"
    "808182838485868788898A8B8C8D8E8F909192939495969798999A9B9C9D9E9F"
    "A0A1A2A3A4A5A6A7A8A9AAABACADAEAFB0B1B2B3B4B5B6B7B8B9BABBBCBDBEBF";
const std::string kTrailingRow = "E0E1E2E3E4E5E6E7E8E9EAEBECEDEEEFF0F1F2F3F4F5F6F7F8F9FAFBFCFDFEFF";
// Two of these characters lie beyond ASCII and the last beyond Latin-1, so the digest also depends
// on how wide characters become bytes before hashing.
const wchar_t* const kNonAsciiPassword = L"P\u00E4ssw\u00F6rd\u20AC";
// Belongs to kNonAsciiPassword and must change with it; the build test and the row test both
// expect this row.
const char* const kNonAsciiDigestRow = "896B4CC5C06AD6ECE761F2ABF9CBBCC0CB5248EE88DD4B6B194842E37D023F64";

TEST(FileHeader, BuildsTheStoredBlockByteForByte)
{
    struct Case {
        const wchar_t* password;
        const char* digestRow;
    };
    const Case cases[] = {
        {L"", "237106815C39DAD352323E0355A277EBF77F9337B04E459B7C4C43C0A48F668A"},
        {kNonAsciiPassword, kNonAsciiDigestRow},
    };
    for (const Case& c : cases) {
        FileHeader header;
        header.setPassword(c.password);
        zrcommon::ZRByteBuffer block;
        header.build(block);
        ASSERT_EQ(block.length, 256);
        // Six common rows, one digest row and one trailing row of 32 bytes each make 8 * 32 = 256
        // bytes, or 512 hex digits. The digest therefore sits at bytes 192 to 223.
        EXPECT_EQ(hexOf(block), kCommonRows + c.digestRow + kTrailingRow);
        // This header never parsed anything, so the version it reports was set by build().
        EXPECT_EQ(header.getFileVersionText(), L"4.0");
    }
}

TEST(FileHeader, ParsedBlockGivesVersionAndPasswordHashBack)
{
    FileHeader writer;
    writer.setPassword(kNonAsciiPassword);
    zrcommon::ZRByteBuffer block;
    writer.build(block);

    // A separate object, so what it reports comes from the bytes of the block and not from the
    // earlier setPassword() call.
    FileHeader reader;
    ASSERT_EQ(reader.parse(block.data), 0);
    EXPECT_EQ(reader.getFileVersionText(), L"4.0");
    EXPECT_EQ(std::memcmp(reader.getPasswordHash().getBuffer(), writer.getPasswordHash().getBuffer(), 32), 0);
}

TEST(FileHeader, ParseCodes)
{
    const char* good = test::kHeaderSignature;
    struct Case {
        const char* signature;
        const char* version;
        int code;
        const wchar_t* versionText;
    };
    // The four version characters are two numbers of two digits, major then minor: "0399" gives 3
    // and 99. Parsing stops at the first problem and leaves -1 for what it did not get to. "0500"
    // is refused with 7 once the major 5 is known, "04x0" with 10 after a good major, and a wrong
    // signature with 6 before either number. "-400" and " 400" would pass a lenient integer
    // parser, but both characters have to be digits.
    const Case cases[] = {
        {good, "0400", 0, L"4.0"},
        {good, "0399", 0, L"3.99"},
        {good, "0210", 0, L"2.10"},
        {good, "0500", 7, L"5.-1"},
        {good, "a400", 9, L"-1.-1"},
        {good, "-400", 9, L"-1.-1"},
        {good, " 400", 9, L"-1.-1"},
        {good, "04x0", 10, L"4.-1"},
        {good, "040-", 10, L"4.-1"},
        {"061220040612200406122005", "0400", 6, L"-1.-1"},
    };
    for (const Case& c : cases) {
        FileHeader header;
        zrcommon::ZRByteBuffer block = test::headerBlock(c.signature, c.version);
        EXPECT_EQ(header.parse(block.data), c.code) << c.version;
        EXPECT_EQ(header.getFileVersionText(), c.versionText) << c.version;
    }
    FileHeader header;
    // A null block is reported with the code that readFromFile() gives for a file shorter than a
    // block.
    EXPECT_EQ(header.parse(nullptr), 4);
}

TEST(FileHeader, VersionComparisons)
{
    // Before a block has been read, the version ranks below even 0.0.
    FileHeader unread;
    EXPECT_FALSE(unread.isFileVersionAtLeast(0, 0));
    EXPECT_FALSE(unread.isFileVersionAtLeast(3, 0));

    struct Case {
        const char* version;
        int major, minor;
        bool atLeast;
    };
    // The major number decides first, so 3.99 is below 4.0 in spite of its larger minor. With
    // equal majors the minor decides, as 2.0 against 2.1 shows.
    const Case cases[] = {
        {"0300", 3, 0, true}, {"0400", 3, 0, true}, {"0201", 2, 1, true},
        {"0200", 2, 1, false}, {"0399", 4, 0, false},
    };
    const char* good = test::kHeaderSignature;
    for (const Case& c : cases) {
        FileHeader header;
        ASSERT_EQ(header.parse(test::headerBlock(good, c.version).data), 0);
        EXPECT_EQ(header.isFileVersionAtLeast(c.major, c.minor), c.atLeast) << c.version;
    }
    // Equal versions tell the two functions apart: 4.0 is not newer than 4.0, but it is at least
    // 4.0.
    EXPECT_TRUE(isVersionNewer(4, 0, 3, 99));
    EXPECT_FALSE(isVersionNewer(4, 0, 4, 0));
    EXPECT_TRUE(isVersionAtLeast(4, 0, 4, 0));
    EXPECT_FALSE(isVersionAtLeast(3, 9, 4, 0));
}

TEST(FileHeader, BuildingRaisesAnOlderFileVersionToTheProgramVersion)
{
    FileHeader header;
    ASSERT_EQ(header.parse(test::headerBlock(test::kHeaderSignature, "0300").data), 0);
    zrcommon::ZRByteBuffer block;
    header.build(block);
    EXPECT_EQ(header.getFileVersionText(), L"4.0");
    // Reading the block back shows that the version was raised in the bytes too, not just in the
    // object that built them.
    FileHeader reread;
    ASSERT_EQ(reread.parse(block.data), 0);
    EXPECT_EQ(reread.getFileVersionText(), L"4.0");
}

// The process id in the directory name keeps test programs running at the same time apart. Tests
// within one process reuse the name, which works because TearDown() removes the tree before the
// next SetUp() creates it.
class FileHeaderFile : public testing::Test {
protected:
    void SetUp() override
    {
        m_Dir = fs::temp_directory_path() / ("fwk_header_" + std::to_string(getpid()));
        fs::create_directories(m_Dir);
    }
    void TearDown() override { fs::remove_all(m_Dir); }

    // Writes count bytes rather than bytes.length, so a test can cut a block short; count must not
    // exceed the length of the buffer. The stream is a temporary and closes at the end of its
    // statement, so the data is in the file when the path is returned.
    fs::path write(const char* name, const zrcommon::ZRByteBuffer& bytes, int count)
    {
        fs::path p = m_Dir / name;
        std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data), count);
        return p;
    }

    fs::path m_Dir;
};

TEST_F(FileHeaderFile, ReadsTheFirstBlockOfAFileOrReportsWhyNot)
{
    FileHeader writer;
    zrcommon::ZRByteBuffer block;
    writer.build(block);
    // 44 filler bytes follow the 256 of the block, so a file that goes on after its header must
    // still be accepted.
    zrcommon::ZRByteBuffer longer(300);
    std::memset(longer.data, 0x5A, 300);
    std::memcpy(longer.data, block.data, 256);

    const fs::path whole = write("whole.fwx", longer, 300);
    const fs::path shortFile = write("short.fwx", block, 255);
    // Opening a pipe for reading normally waits for a writer. Code 2 is expected instead, so the
    // type of the file has to be noticed without getting stuck there.
    const fs::path fifo = m_Dir / "pipe.fwx";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);

    struct Case {
        fs::path path;
        int code;
    };
    // Code 1 stands for a missing file as well as a missing folder, 2 for a path that exists but
    // is no regular file, and 4 for 255 bytes where 256 are needed.
    const Case cases[] = {
        {whole, 0},
        {shortFile, 4},
        {m_Dir / "missing.fwx", 1},
        {m_Dir / "no_folder" / "missing.fwx", 1},
        {m_Dir, 2},
        {fifo, 2},
    };
    for (const Case& c : cases) {
        FileHeader header;
        EXPECT_EQ(header.readFromFile(zrplatform::fromFilePath(c.path)), c.code) << c.path;
    }
}

TEST_F(FileHeaderFile, AFileLockedByAnotherHolderIsASharingViolation)
{
    FileHeader writer;
    zrcommon::ZRByteBuffer block;
    writer.build(block);
    const fs::path path = write("locked.fwx", block, 256);

    const int holder = open(path.c_str(), O_RDWR);
    ASSERT_GE(holder, 0);
    // A flock() lock belongs to the open file description, so a second open in this same process
    // conflicts with it just as another process would. LOCK_NB makes the setup fail instead of
    // waiting.
    ASSERT_EQ(flock(holder, LOCK_EX | LOCK_NB), 0);
    FileHeader header;
    EXPECT_EQ(header.readFromFile(zrplatform::fromFilePath(path)), 16);

    // The descriptor stays open while the lock goes, which shows that the lock caused the 16. The
    // same header object then reads successfully, so a refused read must leave it usable.
    flock(holder, LOCK_UN);
    EXPECT_EQ(header.readFromFile(zrplatform::fromFilePath(path)), 0);
    close(holder);
}

TEST(FileHeaderRow, StoringWritesTheCurrentBlockToTheDataColumn)
{
    FileHeader header;
    // Starting from version 3.0 shows that the row gets a newly built block and not the one that
    // was parsed.
    ASSERT_EQ(header.parse(test::headerBlock(test::kHeaderSignature, "0300").data), 0);
    header.setPassword(kNonAsciiPassword);
    std::wstring query;
    ASSERT_EQ(header.getUpdateQuery(query, true, false), 1);
    EXPECT_EQ(query, L"INSERT INTO t2(data,sql_id) VALUES(?,0);");
    // The single placeholder in the query is bound as parameter 1, so numbering starts at one.
    EXPECT_EQ(hexOf(header.getParamToBind(1).getBLOBBuffer()), kCommonRows + kNonAsciiDigestRow + kTrailingRow);
    EXPECT_EQ(header.getFileVersionText(), L"4.0");
}

TEST(FileHeaderRow, ALoadedRowMustHoldAReadableBlock)
{
    FileHeader writer;
    writer.setPassword(L"pw");
    zrcommon::ZRByteBuffer good;
    writer.build(good);
    zrcommon::ZRByteBuffer cut(good.data, 200);
    zrcommon::ZRByteBuffer newer = test::headerBlock(test::kHeaderSignature, "0500");

    struct Case {
        const zrcommon::ZRByteBuffer* column;
        bool accepted;
    };
    const zrcommon::ZRByteBuffer empty;
    // An empty column is accepted as a row without a block, while 200 of 256 bytes or a version of
    // 5.0 make initialize() fail.
    const Case cases[] = {{&good, true}, {&cut, false}, {&newer, false}, {&empty, true}};
    for (const Case& c : cases) {
        test::LoadedRow<FileHeader> row(*c.column);
        FileHeader copy;
        EXPECT_EQ(copy.initialize(&row), c.accepted) << c.column->length;
    }
    test::LoadedRow<FileHeader> row(good);
    FileHeader copy;
    ASSERT_TRUE(copy.initialize(&row));
    EXPECT_EQ(copy.getFileVersionText(), L"4.0");
    EXPECT_EQ(std::memcmp(copy.getPasswordHash().getBuffer(), writer.getPasswordHash().getBuffer(), 32), 0);
}

TEST_F(FileHeaderFile, TheBlockAtTheStartOfAnOlderFormatFile)
{
    const std::wstring path = zrplatform::fromFilePath(m_Dir / "old.fwk");
    {
        zrplatform::CFile file;
        ASSERT_TRUE(file.Open(path, zrplatform::CFile::modeCreate | zrplatform::CFile::modeWrite));
        zrplatform::CArchive ar(&file, zrplatform::CArchive::store);
        FileHeader writer;
        writer.setPassword(L"pw");
        // The same call writes or reads depending on the mode of the archive: store here, load
        // further down.
        EXPECT_EQ(writer.serializeBlock(ar), 0);
        ar << int32_t(7); // what follows the block stays where it is
        ar.Close();
    }
    zrplatform::CFile file;
    ASSERT_TRUE(file.Open(path, zrplatform::CFile::modeRead));
    zrplatform::CArchive ar(&file, zrplatform::CArchive::load);
    FileHeader reader;
    EXPECT_EQ(reader.serializeBlock(ar), 0);
    EXPECT_EQ(reader.getFileVersionText(), L"4.0");
    int32_t next = 0;
    // The 7 comes back only if serializeBlock() consumed exactly its own block and no byte of the
    // integer behind it.
    ar >> next;
    EXPECT_EQ(next, 7);

    // Ten bytes cannot hold a block. Through an archive this gives 6, the code of a wrong
    // signature, and not the 4 that readFromFile() gives for a short file.
    zrcommon::ZRByteBuffer tiny(10);
    std::memset(tiny.data, 0, 10);
    const fs::path tinyPath = write("tiny.fwk", tiny, 10);
    zrplatform::CFile tinyFile;
    ASSERT_TRUE(tinyFile.Open(zrplatform::fromFilePath(tinyPath), zrplatform::CFile::modeRead));
    zrplatform::CArchive tinyAr(&tinyFile, zrplatform::CArchive::load);
    EXPECT_EQ(reader.serializeBlock(tinyAr), 6);
}

} // namespace
