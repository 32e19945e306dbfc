/*
 * Checks the record behind a file field: three lists of file entries and a max_version, kept as
 * the hex text of a small XML document. Writing is compared with the hex of a literal document,
 * and reading is fed with hand-made documents, good and broken. A broken one can fail in two ways:
 * hex that holds the wrong content gives false, while text that is not hex raises an exception. In
 * both cases nothing of the earlier content may remain.
 */
#include "dataengine/FileFieldValue.h"

#include "ValueTestDatabase.h"
#include "common/crypt/ZRCryptException.h"
#include "dataengine/ProgramHelpers.h"

#include <gtest/gtest.h>

using dataengine::FileFieldEntry;
using dataengine::FileFieldValue;
using enginetest::makeSystemTime;
using enginetest::timeText;

namespace {

class FileFieldValueTest : public ::testing::Test {
protected:
    static FileFieldEntry entry(const std::wstring& original, const std::wstring& internal, int version,
                                const std::wstring& caption, const SYSTEMTIME& added)
    {
        FileFieldEntry e;
        e.org_fname = original;
        e.internal_fname = internal;
        e.version = version;
        e.text = caption;
        e.date_added = added;
        return e;
    }

    static void expectSameEntries(const std::list<FileFieldEntry>& expected, const std::list<FileFieldEntry>& actual)
    {
        // Must stop here on a difference, because the loop below moves the second iterator along
        // without checking for its end. The ASSERT leaves only this helper; the calling test goes
        // on.
        ASSERT_EQ(expected.size(), actual.size());
        auto a = actual.begin();
        for (const FileFieldEntry& e : expected) {
            EXPECT_EQ(e.org_fname, a->org_fname);
            EXPECT_EQ(e.internal_fname, a->internal_fname);
            EXPECT_EQ(e.version, a->version);
            EXPECT_EQ(e.text, a->text);
            EXPECT_EQ(timeText(e.date_added), timeText(a->date_added));
            ++a;
        }
    }

    enginetest::ValueTestDatabase database;
};

TEST_F(FileFieldValueTest, StoredFormIsTheHexOfCompactXml)
{
    FileFieldValue value;
    value.max_version = 3;
    // This entry has 42 seconds and the next has none, yet both give the same date pair below,
    // since the stored time is cut to the minute.
    value.files.push_back(entry(L"report.pdf", L"f1", 2, L"Q&A", makeSystemTime(2025, 7, 1, 10, 15, 42)));
    value.deleted_files.push_back(entry(L"old.txt", L"f0", 1, L"", makeSystemTime(2025, 7, 1, 10, 15)));
    // The ampersand inside the date pair and in the caption has to be escaped. A list without
    // entries is still written, as an empty element.
    EXPECT_EQ(dataengine::toHexText(
                  L"<file max_version=\"3\"><files><singlefile date_added=\"31189617&amp;10234368\" internal_fname=\"f1\" "
                  L"org_fname=\"report.pdf\" version=\"2\">Q&amp;A</singlefile></files><added_files />"
                  L"<deleted_files><singlefile date_added=\"31189617&amp;10234368\" internal_fname=\"f0\" "
                  L"org_fname=\"old.txt\" version=\"1\"></singlefile></deleted_files></file>"),
              value.toString());
}

TEST_F(FileFieldValueTest, RoundTripKeepsEverythingTheMaskShows)
{
    FileFieldValue value;
    value.max_version = 4;
    // Covers characters outside ASCII, spaces around a caption, a leap day and, further down, a
    // date that was never set.
    value.files = {entry(L"Résumé ü.doc", L"a1", 1, L"  Lebenslauf  ", makeSystemTime(2025, 7, 1, 10, 15, 42)),
                   entry(L"b.png", L"a2", 3, L"", makeSystemTime(2024, 2, 29, 23, 59))};
    value.added_files = {entry(L"c.txt", L"a3", 1, L"new", makeSystemTime(2026, 1, 1, 0, 0))};
    value.deleted_files = {entry(L"d.txt", L"a0", 1, L"", SYSTEMTIME{})};

    FileFieldValue read;
    ASSERT_TRUE(read.fromString(value.toString()));
    EXPECT_EQ(4, read.max_version);
    value.files.front().date_added.wSecond = 0; // the mask shows hours and minutes
    expectSameEntries(value.files, read.files);
    expectSameEntries(value.added_files, read.added_files);
    expectSameEntries(value.deleted_files, read.deleted_files);
}

TEST_F(FileFieldValueTest, NewValueReadsBackEmpty)
{
    // A new record is stored as a complete document and not as empty text, which fromString would
    // refuse.
    FileFieldValue read(FileFieldValue().toString());
    EXPECT_EQ(1, read.max_version);
    EXPECT_TRUE(read.files.empty() && read.added_files.empty() && read.deleted_files.empty());
}

TEST_F(FileFieldValueTest, UnreadableTextsGiveAClearedRecord)
{
    // In the row with two entries the first is readable and only the second lacks org_fname. The
    // list must still end up empty, so a failure leaves no partial result.
    const struct {
        const char* name;
        std::wstring stored;
    } cases[] = {
        {"empty", L""},
        {"hex of no XML", dataengine::toHexText(L"plain words")},
        {"another root", dataengine::toHexText(L"<files max_version=\"1\"/>")},
        {"max_version not a number", dataengine::toHexText(L"<file max_version=\"x\"/>")},
        {"entry without org_fname, after a good one",
         dataengine::toHexText(L"<file max_version=\"1\"><files><singlefile date_added=\"\" internal_fname=\"a\" "
                               L"org_fname=\"a\" version=\"1\"/><singlefile date_added=\"\" internal_fname=\"b\" "
                               L"version=\"1\"/></files></file>")},
        {"version not a number",
         dataengine::toHexText(L"<file max_version=\"1\"><files><singlefile date_added=\"\" internal_fname=\"a\" "
                               L"org_fname=\"a\" version=\"v1\"/></files></file>")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FileFieldValue value;
        // Starts from a filled record, so that the checks afterwards prove that a failed read
        // clears it and sets max_version back to 1.
        value.max_version = 9;
        value.files.push_back(entry(L"x", L"y", 1, L"", SYSTEMTIME{}));
        EXPECT_FALSE(value.fromString(c.stored));
        EXPECT_EQ(1, value.max_version);
        EXPECT_TRUE(value.files.empty());
    }
}

TEST_F(FileFieldValueTest, TextThatIsNotHexIsRaisedToTheCaller)
{
    FileFieldValue value;
    value.files.push_back(entry(L"x", L"y", 1, L"", SYSTEMTIME{}));
    EXPECT_THROW(value.fromString(L"XYZ"), zrcrypt::ZRCryptException);
    // The old entry is gone although fromString threw, so the record is cleared before the text is
    // decoded. A caller that catches the exception has lost the earlier content.
    EXPECT_TRUE(value.files.empty());
    EXPECT_THROW(FileFieldValue(L"XYZ"), zrcrypt::ZRCryptException);
}

TEST_F(FileFieldValueTest, RootNameIgnoresCaseAndChildNamesAreFree)
{
    FileFieldValue value;
    // An upper-case root and a child called entry instead of singlefile are both accepted, and the
    // files and deleted_files lists may be missing altogether.
    ASSERT_TRUE(value.fromString(dataengine::toHexText(
        L"<FILE max_version=\"2\"><added_files><entry date_added=\"\" internal_fname=\"i\" org_fname=\"o\" "
        L"version=\"5\">caption</entry></added_files></FILE>")));
    EXPECT_EQ(2, value.max_version);
    ASSERT_EQ(1u, value.added_files.size());
    EXPECT_EQ(L"caption", value.added_files.front().text);
    EXPECT_EQ(5, value.added_files.front().version);
}

TEST_F(FileFieldValueTest, Texts)
{
    FileFieldValue value;
    EXPECT_EQ(L"<empty>", value.getLastFileName());
    EXPECT_EQ(L"", value.getDisplayText());
    value.files = {entry(L"a.pdf", L"1", 1, L"Offer", makeSystemTime(2025, 7, 1, 10, 15)),
                   entry(L"b.pdf", L"2", 1, L"", makeSystemTime(2025, 7, 2, 9, 5))};
    // The second entry has no caption, but its separator is still written, which leaves two spaces
    // between 09:05 and b.pdf. Month and day are not padded, hours and minutes are.
    EXPECT_EQ(L"2025-7-1 10:15 Offer a.pdf 2025-7-2 09:05  b.pdf", value.getDisplayText());
    // The name comes from the last entry in the list. Its original file name is used only while
    // the caption is empty; once the caption is Invoice, that is returned instead.
    EXPECT_EQ(L"b.pdf", value.getLastFileName());
    value.files.back().text = L"Invoice";
    EXPECT_EQ(L"Invoice", value.getLastFileName());
}

} // namespace
