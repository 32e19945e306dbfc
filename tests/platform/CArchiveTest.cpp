/*
 * Writes integers and blocks through an archive into a real file, then reads them back and
 * compares both the raw bytes and the values. The fixture gives each test its own file, which
 * TearDown deletes. The archives get a buffer of only 8 bytes in the round trip, so that the
 * blocks have to cross its end. The other tests cover use in the wrong direction and a file that
 * can't be opened.
 */
#include "platform/CArchive.h"
#include "platform/CArchiveException.h"
#include "platform/CFile.h"
#include "tests/support/ArchiveCause.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

using namespace zrplatform;
using fwktest::archiveCauseOf;

namespace {

class CArchiveTest : public ::testing::Test {
protected:
    void TearDown() override { std::remove(m_Path.c_str()); }

    // Widens byte by byte, which fits a path of ASCII characters.
    std::wstring path() const { return std::wstring(m_Path.begin(), m_Path.end()); }

    std::vector<unsigned char> fileBytes()
    {
        CFile file;
        EXPECT_TRUE(file.Open(path(), CFile::modeRead));
        std::vector<unsigned char> bytes(file.GetLength());
        EXPECT_EQ(file.Read(bytes.data(), static_cast<unsigned>(bytes.size())), bytes.size());
        return bytes;
    }

    // The process id and the test's name keep test programs that run at the same time out of each
    // other's files.
    std::string m_Path = ::testing::TempDir() + "carchive_" + std::to_string(::getpid()) + "_" +
                         ::testing::UnitTest::GetInstance()->current_test_info()->name();
};

} // namespace

TEST_F(CArchiveTest, IntegersAreLittleEndianAndBlocksCrossTheBuffer)
{
    std::vector<unsigned char> block(50);
    for (size_t i = 0; i < block.size(); ++i)
        block[i] = static_cast<unsigned char>(i);
    {
        CFile file;
        ASSERT_TRUE(file.Open(path(), CFile::modeCreate | CFile::modeWrite));
        // The archive is declared after the file and so is destroyed before it. The block must end
        // before fileBytes() opens the path again, since nothing here closes or flushes the
        // archive by hand.
        CArchive ar(&file, CArchive::store, 8);
        ar << int32_t(0x01020304) << int32_t(-2);
        ar.Write(block.data(), 5);
        ar.Write(block.data(), static_cast<unsigned>(block.size()));
        ar << int32_t(7);
    }
    const std::vector<unsigned char> bytes = fileBytes();
    ASSERT_EQ(bytes.size(), 8u + 5u + 50u + 4u);
    EXPECT_EQ(std::vector<unsigned char>(bytes.begin(), bytes.begin() + 8),
              (std::vector<unsigned char>{4, 3, 2, 1, 0xFE, 0xFF, 0xFF, 0xFF}));

    CFile file;
    ASSERT_TRUE(file.Open(path(), CFile::modeRead));
    CArchive ar(&file, CArchive::load, 8);
    int32_t a = 0, b = 0, c = 0;
    ar >> a >> b;
    EXPECT_EQ(a, 0x01020304);
    EXPECT_EQ(b, -2);
    std::vector<unsigned char> small(5), large(50);
    // Of the 67 bytes written, the two integers took 8, which leaves 59; the blocks of 5 and 50
    // then leave 4 for the last integer.
    EXPECT_EQ(ar.GetBytesLeft(), 59u);
    EXPECT_EQ(ar.Read(small.data(), 5), 5u);
    EXPECT_EQ(ar.Read(large.data(), 50), 50u);
    EXPECT_EQ(large, block);
    EXPECT_EQ(ar.GetBytesLeft(), 4u);
    ar >> c;
    EXPECT_EQ(c, 7);
    // At the end of the file a block read reports 0 bytes, while an integer, which can't be
    // delivered in part, throws.
    EXPECT_EQ(ar.Read(small.data(), 5), 0u);
    EXPECT_EQ(archiveCauseOf([&] { ar >> c; }), CArchiveException::endOfFile);
}

TEST_F(CArchiveTest, WrongDirectionIsRefusedWithTheFileName)
{
    CFile file;
    // The file itself allows both directions, so the refusals below come from the archive's own
    // mode.
    ASSERT_TRUE(file.Open(path(), CFile::modeCreate | CFile::modeReadWrite));
    int32_t value = 0;
    CArchive storing(&file, CArchive::store);
    try {
        storing >> value;
        ADD_FAILURE();
    } catch (const CArchiveException& e) {
        EXPECT_EQ(e.m_cause, CArchiveException::writeOnly);
        EXPECT_EQ(e.m_strFileName, path());
    }
    CArchive loading(&file, CArchive::load);
    EXPECT_EQ(archiveCauseOf([&] { loading << value; }), CArchiveException::readOnly);
    EXPECT_EQ(file.GetLength(), 0u);
}

TEST(CFile, OpenFailsForAMissingFile)
{
    CFile file;
    EXPECT_FALSE(file.Open(L"/nonexistent-folder/file", CFile::modeRead));
    EXPECT_FALSE(file.IsOpen());
}
