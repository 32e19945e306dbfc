/*
 * Checks the CSV export mainly by the bytes it leaves on disk: rows are collected in memory,
 * flushed to a file in a temporary folder and read back. A row is opened with addNewRow(), filled
 * and closed with endItem(), and flush() writes the file; fill() and exported() keep that order,
 * while one test breaks it on purpose. thrown() turns an export error into a value whose code and
 * message can be compared. The last tests turn to the exception's default messages, the list of
 * exported ids and copies of an export mapping.
 */
#include "zrimex/exportengine/ZRCSVExport.h"
#include "zrimex/exportengine/ZRExportException.h"
#include "zrimex/exportengine/ZRExportMapping.h"
#include "zrimex/exportengine/ZRFileExport.h"

#include "platform/Text.h"
#include "tests/support/FileContent.h"
#include "tests/support/TemporaryFolder.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <sys/resource.h>

using namespace exportengine;

namespace {

using Rows = std::vector<std::vector<std::wstring>>;

// Closes each row but does not flush, so that a test can set up or catch what happens when the
// file is written. A row without values is still opened and closed.
void fill(ZRCSVExport& csv, const Rows& rows)
{
    for (const auto& row : rows) {
        csv.addNewRow();
        for (const auto& value : row)
            csv.addValueToCurrentRow(value);
        csv.endItem();
    }
}

// Writes the rows through a fresh export and returns the file's bytes.
std::string exported(const Rows& rows, const std::wstring& separator)
{
    // Declared first and so destroyed last, after the export is gone and the file's bytes are in
    // the returned string.
    fwktest::TemporaryFolder folder;
    ZRCSVExport csv(folder.wide("out.csv"), separator, FILE_ENCODING_UTF8, true);
    fill(csv, rows);
    // The file is read while the export still exists, so it must be complete as soon as flush()
    // returns.
    csv.flush();
    return fwktest::contentOf(folder.path() / "out.csv");
}

ZRExportException thrown(const std::function<void()>& action)
{
    try {
        action();
    } catch (const ZRExportException& e) {
        return e;
    }
    return ZRExportException(EXPORT_ERROR_INTERNAL, L"(nothing thrown)");
}

} // namespace

struct CsvCase {
    // Becomes part of the test's name, so GoogleTest needs it unique and made of letters, digits
    // and underscores.
    const char* name;
    Rows rows;
    std::wstring separator;
    std::string bytes;
};

class CsvBytesTest : public ::testing::TestWithParam<CsvCase> {};

TEST_P(CsvBytesTest, FileHoldsExactlyTheseBytes)
{
    EXPECT_EQ(exported(GetParam().rows, GetParam().separator), GetParam().bytes);
}

// Values are joined by the separator and a blank, rows by CR LF: {a, b} and {c} become "a; b", a
// line break and "c". A quote inside a value is doubled and the whole value is put in quotes,
// while line breaks at a value's end are dropped before quoting is decided, so "end\r\n\r" comes
// out as a bare "end".
INSTANTIATE_TEST_SUITE_P(
    Values, CsvBytesTest,
    ::testing::Values(
        CsvCase{"RowsJoinedByCrLfNoneAfterTheLast", {{L"a", L"b"}, {L"c"}}, L";", "a; b\r\nc"},
        CsvCase{"SeparatorInsideIsQuoted", {{L"x;y", L"z"}}, L";", "\"x;y\"; z"},
        CsvCase{"QuotesAreDoubledAndQuoted", {{L"say \"hi\"; bye"}}, L";", "\"say \"\"hi\"\"; bye\""},
        CsvCase{"QuoteWithoutSeparatorIsQuotedToo", {{L"6\" nail"}}, L",", "\"6\"\" nail\""},
        CsvCase{"ApostrophesStay", {{L"it's; fine", L"o'clock"}}, L";", "\"it's; fine\"; o'clock"},
        CsvCase{"LineBreakInsideIsQuoted", {{L"one\r\ntwo", L"three\nfour"}}, L";",
                "\"one\r\ntwo\"; \"three\nfour\""},
        CsvCase{"LineBreaksAtTheEndAreDropped", {{L"end\r\n\r", L"x"}}, L";", "end; x"},
        CsvCase{"NonAsciiIsUtf8WithoutBom", {{L"Zürich", L"\u65e5\u672c", L"\U0001F600"}}, L";",
                "Z\xc3\xbcrich; \xe6\x97\xa5\xe6\x9c\xac; \xf0\x9f\x98\x80"},
        CsvCase{"EmptyFirstRowLeavesNoLineALaterOneAnEmptyLine", {{}, {L"a"}, {}, {L"b"}}, L";", "a\r\n\r\nb"},
        CsvCase{"EmptySeparatorQuotesValuesWithBlanks", {{L"a b", L"c"}}, L"", "\"a b\" c"},
        CsvCase{"NothingGivesAnEmptyFile", {}, L";", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ZRCSVExportTest, PythonsCsvReaderGetsTheSameCells)
{
    const Rows rows = {{L"Name", L"Note", L"Price"},
                       {L"Fish & Chips", L"said \"great\"; twice", L"4,50"},
                       {L"O'Brien", L"line one\r\nline two", L"Zürich \u65e5\u672c"},
                       {L"", L"  padded", L"tab\there"}};
    fwktest::TemporaryFolder folder;
    const std::wstring path = folder.wide("read.csv");
    ZRCSVExport csv(path, L";", FILE_ENCODING_UTF8, true);
    fill(csv, rows);
    csv.flush();

    QProcess python;
    // An independent reader shows that the file means what was put in. newline='' keeps Python
    // from translating line breaks inside quoted cells, skipinitialspace drops the blank written
    // after each separator, and JSON carries the cells back unambiguously.
    python.start("python3", {"-c",
                             "import csv, json, sys\n"
                             "with open(sys.argv[1], newline='', encoding='utf-8') as f:\n"
                             "    print(json.dumps(list(csv.reader(f, delimiter=';', skipinitialspace=True))))\n",
                             QString::fromStdWString(path)});
    ASSERT_TRUE(python.waitForFinished(30000));
    ASSERT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    const QJsonArray read = QJsonDocument::fromJson(python.readAllStandardOutput()).array();
    ASSERT_EQ(read.size(), static_cast<qsizetype>(rows.size()));
    for (size_t r = 0; r < rows.size(); ++r) {
        const QJsonArray cells = read[static_cast<qsizetype>(r)].toArray();
        ASSERT_EQ(cells.size(), static_cast<qsizetype>(rows[r].size())) << "row " << r;
        for (size_t c = 0; c < rows[r].size(); ++c) {
            // The first cell of a row follows no separator and is compared unchanged, while "
            // padded" in second place is expected as "padded".
            std::wstring expected = rows[r][c];
            // The blank after the separator is the format's; a reader that skips it also skips a value's own
            // leading blanks.
            if (c > 0)
                expected.erase(0, expected.find_first_not_of(L' '));
            EXPECT_EQ(cells[static_cast<qsizetype>(c)].toString().toStdWString(), expected)
                << "row " << r << " cell " << c;
        }
    }
}

// The UTF-8 of a value ends at a NUL in it; whether it is quoted is decided on the whole value, and a quoted
// value keeps its closing quote, so that the next cells stay cells of their own.
TEST(ZRCSVExportTest, AValueEndsAtANulInIt)
{
    using namespace std::literals;
    // The s suffix keeps the literal's full length; without it the string would be cut at the NUL
    // before the export ever saw it.
    EXPECT_EQ(exported({{L"ab\0cd"s, L"x"}}, L";"), "ab; x");
    EXPECT_EQ(exported({{L"a\"b\0c;d"s, L"x"}}, L";"), "\"a\"\"b\"; x");
    // The semicolon behind the NUL never reaches the file, yet it is what causes the quotes.
    EXPECT_EQ(exported({{L"ab\0;"s, L"x"}}, L";"), "\"ab\"; x");
}

// Rows used out of the usual order keep what they always made: a row ended twice is in the file twice, values
// added after its end come with its next end, a row that is never ended leaves nothing.
TEST(ZRCSVExportTest, RowsOutOfTheUsualOrder)
{
    fwktest::TemporaryFolder folder;
    ZRCSVExport csv(folder.wide("out.csv"), L";", FILE_ENCODING_UTF8, true);
    csv.addNewRow();
    csv.addValueToCurrentRow(L"a");
    csv.endItem();
    csv.endItem();
    // endItem() leaves the current row and its values in place, so b joins the a already there and
    // the third line reads "a; b".
    csv.addValueToCurrentRow(L"b");
    csv.endItem();
    csv.addNewRow();
    csv.addValueToCurrentRow(L"never ended");
    csv.addNewRow();
    csv.addValueToCurrentRow(L"c");
    csv.endItem();
    // No endItem() follows, so flush() writes the file without the d.
    csv.addValueToCurrentRow(L"d");
    csv.flush();
    EXPECT_EQ(fwktest::contentOf(folder.path() / "out.csv"), "a\r\na\r\na; b\r\nc");
}

TEST(ZRCSVExportTest, ValueWithoutARowIsAnError)
{
    ZRCSVExport csv(L"/nowhere.csv", L";", FILE_ENCODING_UTF8, true);
    EXPECT_EQ(thrown([&] { csv.addValueToCurrentRow(L"x"); }).message,
              L"Critical error (there is no current row to add any value).");
}

TEST(ZRCSVExportTest, ExistingFileIsKeptUnlessOverwriteIsAllowed)
{
    fwktest::TemporaryFolder folder;
    const std::wstring path = folder.writeFile("old.csv", "old content");
    // The last argument decides whether an existing file may be replaced. Building and filling the
    // export go through either way; the refusal comes from flush().
    ZRCSVExport keep(path, L";", FILE_ENCODING_UTF8, false);
    fill(keep, {{L"new"}});
    const ZRExportException refused = thrown([&] { keep.flush(); });
    EXPECT_EQ(refused.getCode(), EXPORT_ERROR_FILE_EXISTS);
    EXPECT_EQ(refused.message, L"File " + path + L" already exists.");
    EXPECT_EQ(fwktest::contentOf(folder.path() / "old.csv"), "old content");

    ZRCSVExport replace(path, L";", FILE_ENCODING_UTF8, true);
    fill(replace, {{L"new"}});
    replace.flush();
    EXPECT_EQ(fwktest::contentOf(folder.path() / "old.csv"), "new");
}

TEST(ZRCSVExportTest, UnknownEncodingIsRefusedEvenWithNothingToWrite)
{
    // No row is added, so the refusal cannot come from encoding a value.
    ZRCSVExport csv(L"/nowhere.csv", L";", static_cast<FileEncodingEnum>(2), true);
    EXPECT_EQ(thrown([&] { csv.flush(); }).message, L"Unknown output file encoding.");
}

TEST(ZRCSVExportTest, UnwritableTargetIsAnErrorWithTheSystemsReason)
{
    fwktest::TemporaryFolder folder;
    // The folder "missing" does not exist and the export does not create it, so the system's own
    // error text ends up in the message.
    ZRCSVExport csv(folder.wide("missing/out.csv"), L";", FILE_ENCODING_UTF8, true);
    fill(csv, {{L"a"}});
    const ZRExportException failed = thrown([&] { csv.flush(); });
    EXPECT_EQ(failed.getCode(), EXPORT_ERROR_CANNOT_WRITE);
    EXPECT_EQ(failed.message, L"Could not write to the target file. Reason: No such file or directory");
}

TEST(ZRCSVExportTest, FullDiskLeavesTheOldFileWholeAndNoTemporaryBehind)
{
    fwktest::TemporaryFolder folder;
    const std::wstring path = folder.writeFile("data.csv", "previous");
    ZRCSVExport csv(path, L";", FILE_ENCODING_UTF8, true);
    // 5000 characters are well above the 1000 bytes allowed below, so the file cannot be written
    // in full.
    fill(csv, {{std::wstring(5000, L'x')}});

    // A file-size limit makes writes fail as a full disk does.
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Going over the limit raises SIGXFSZ, which ends the process by default. With the signal
    // ignored the write returns an error instead, which the export can report, so this has to come
    // before the limit is set.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // Only the soft limit is lowered; the hard limit stays, so the old value can be restored
    // without special rights.
    small.rlim_cur = 1000;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const ZRExportException failed = thrown([&] { csv.flush(); });
    // The limit holds for the whole process, so it is lifted before any check can leave the test
    // or write output. thrown() has caught the export error by then, so this line is reached.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_EQ(failed.getCode(), EXPORT_ERROR_CANNOT_WRITE);
    EXPECT_EQ(fwktest::contentOf(folder.path() / "data.csv"), "previous");
    // A single entry means that only data.csv is left in the folder.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1);
}

TEST(ZRExportExceptionTest, EmptyMessagesGetTheTextOfTheirCode)
{
    EXPECT_EQ(ZRExportException(EXPORT_ERROR_FILE_EXISTS, L"").message, L"Unknown error.");
    EXPECT_EQ(ZRExportException(EXPORT_ERROR_INTERNAL, L"").message, L"Internal error.");
}

TEST(ZRExportTest, BaseJobAndRowRefuseWhatOnlyTheirKindsDo)
{
    ZRFileExport files(L"/target");
    EXPECT_EQ(thrown([&] { files.flush(); }).message, L"Critical error when eding the export.");
    // Before any ids are set the list holds nothing, not even 0.
    EXPECT_FALSE(files.idInList(0));
    files.setExportedIDs({4, 9});
    EXPECT_TRUE(files.idInList(9));
    EXPECT_FALSE(files.idInList(5));
}

TEST(ZRExportMappingTest, CopiesKeepItemsAndPathAndClearKeepsThePath)
{
    ZRExportMapping mapping;
    mapping.setFilePath(L"/out.csv");
    mapping.addMappingItem(L"Name", 3, L"Title", true);
    // Copied before clear(), so the item still found in the copy shows that the two mappings do
    // not share their items.
    ZRExportMapping copy = mapping;
    mapping.clear();
    EXPECT_TRUE(mapping.getExportMappingItems().empty());
    EXPECT_EQ(mapping.getFilePath(), L"/out.csv");
    ASSERT_EQ(copy.getExportMappingItems().size(), 1u);
    EXPECT_EQ(copy.getExportMappingItems()[0].targetName, L"Title");
    EXPECT_EQ(copy.getFilePath(), L"/out.csv");
}
