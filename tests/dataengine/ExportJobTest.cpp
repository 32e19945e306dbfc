/*
 * Exports items of a two-field form as CSV into a temporary folder and checks the rows, the job
 * messages and the killed flag. The first test writes its rows directly through ExportJobRun. The
 * other three set up the export thread's job on the shared Data and let runJob start it and pump
 * messages until it ends. Items are listed before the run, because the job takes its rows from the
 * sorted item list.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "common/UTF8Conversion.h"
#include "dataengine/ExportJobRun.h"
#include "dataengine/FieldTypes.h"
#include "platform/FilePath.h"
#include "tests/dataengine/ExportJobFixture.h"
#include "tests/support/TemporaryFolder.h"
#include "zrimex/exportengine/ZRCSVExport.h"
#include "zrimex/exportengine/ZRExportMapping.h"

namespace dataengine::test {
namespace {

constexpr int kFormId = 3;

// What Python's csv module reads from the file: one line per row, cells joined by a unit separator.
std::string readBackWithPython(const std::filesystem::path& csvPath)
{
    // The newline='' argument hands line breaks inside quoted cells to the csv module unchanged.
    // The doubled backslashes leave the escapes for Python to resolve.
    const std::string script = "import csv,sys\n"
                               "rows = list(csv.reader(open(sys.argv[1], newline='', encoding='utf-8'),"
                               " skipinitialspace=True))\n"
                               "sys.stdout.write('\\n'.join('\\x1f'.join(r) for r in rows))\n";
    const std::filesystem::path scriptPath = csvPath.parent_path() / "read.py";
    // The unnamed stream is destroyed at the end of this statement, so the script is written out
    // and closed before Python opens it.
    std::ofstream(scriptPath) << script;
    const std::string command = "python3 '" + scriptPath.string() + "' '" + csvPath.string() + "'";
    std::string out;
    // If the pipe cannot be opened, the result stays empty and the caller's comparison fails.
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[4096];
        size_t n = 0;
        // The buffer has no terminating null, so exactly the n bytes read are appended; a count of
        // 0 ends the loop.
        while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
            out.append(buffer, n);
        ::pclose(pipe);
    }
    return out;
}

class ExportJobTest : public ExportJobFixture {
protected:
    // The tests reach Name by order id 0 and Note by 1. STYLE_DESCRIPTION on Name is why column
    // -10 shows the name again.
    ExportJobTest()
    {
        m_Form = Entity(L"Contact");
        m_Form.addField(L"Name", TYPE_TEXT, REP_EDITBOX, STYLE_DESCRIPTION, RECT{0, 0, 100, 20}, false);
        m_Form.addField(L"Note", TYPE_TEXT, REP_EDITBOX, STYLE_MULTILINE, RECT{0, 30, 100, 50}, false);
        // Must come before any item is added: it sets the defid that each item copies from m_Form.
        addForm(m_Form, kFormId);
    }

    // Hides the fixture's function of the same name, hence the qualified call. The ids are kept in
    // order of creation, ready for listItems.
    void addItem(const std::wstring& name, const std::wstring& note) { ids.push_back(ExportJobFixture::addItem(m_Form, {name, note})); }

    void prepareCsv(const std::vector<std::pair<int, std::wstring>>& columns)
    {
        // The reset comes first so that the settings below survive it. Calling this again replaces
        // both the mapping and the export, so one test can run several jobs.
        ExportThread& job = data.getExportThread();
        job.resetJob(true);
        job.m_nJobKind = EXPORT_JOB_CSV;
        job.m_bSingleForm = true;
        job.m_pExportMapping = std::make_unique<exportengine::ZRExportMapping>();
        for (const auto& [orderId, title] : columns)
            job.m_pExportMapping->addMappingItem(title, orderId, title, true);
        job.m_pExport = std::make_unique<exportengine::ZRCSVExport>(
            zrplatform::fromFilePath(csvPath), L",", exportengine::FILE_ENCODING_UTF8, true);
    }

    // Has to be declared before csvPath, whose initializer uses it; members are initialized in
    // declaration order.
    fwktest::TemporaryFolder folder;
    std::filesystem::path csvPath = folder.path() / "items.csv";
    Entity m_Form;
    std::vector<int> ids;
};

TEST_F(ExportJobTest, CsvRowsReadBackAsTheItems)
{
    // Each value strains the format in its own way: the delimiter within a cell, double quotes, an
    // apostrophe, a line break, characters outside ASCII and an empty cell.
    const std::vector<std::pair<std::wstring, std::wstring>> values = {
        {L"Ann, Bob", L"said \"hi\""},
        {L"O'Neil", L"two\r\nlines"},
        {L"Grüße 東京", L""},
    };
    for (const auto& [name, note] : values)
        addItem(name, note);
    prepareCsv({{0, L"Full name"}, {-10, L"Description"}, {1, L"Remarks"}});
    // Shares order id 1 with Remarks but is switched off, so the expected rows have three cells
    // and not four.
    data.getExportThread().m_pExportMapping->addMappingItem(L"Note", 1, L"Switched off", false);

    auto& csv = dynamic_cast<exportengine::ZRCSVExport&>(*data.getExportThread().m_pExport);
    const ExportJobRun rows(data);
    UserDataSet& items = data.getSerializator().getUserDataSet();
    // With true the row holds the column titles; the item only supplies the fields. The first item
    // is therefore passed again in the loop for its values.
    rows.addCSVRow(*items.getUserEntity(ids.front()), csv, true);
    for (int id : ids)
        rows.addCSVRow(*items.getUserEntity(id), csv, false);
    // Python reads the file while the export object still exists, so buffered rows have to be
    // written out first.
    csv.flush();

    // A value is exported as the list shows it: its line breaks as blanks.
    const std::string expected = "Full name\x1f" "Description\x1fRemarks\n"
                                 "Ann, Bob\x1f" "Ann, Bob\x1fsaid \"hi\"\n"
                                 "O'Neil\x1fO'Neil\x1ftwo lines\n"
                                 "Grüße 東京\x1fGrüße 東京\x1f";
    // The literals are split after some separators because a hex escape would swallow a following
    // A or D as another digit. The text ends in a separator, since the last Note is empty and line
    // feeds stand only between rows.
    EXPECT_EQ(readBackWithPython(csvPath), expected);
}

TEST_F(ExportJobTest, AListJobReportsAtFivePercentStepsAndEndsOnceAtOneHundred)
{
    // With 40 items each one is worth 2.5 %, so every second item reaches a new 5 % step.
    for (int i = 0; i < 40; ++i)
        addItem(L"Item " + std::to_wstring(i), L"");
    listItems(ids);
    prepareCsv({{0, L"Name"}});

    const auto sent = runJob();
    // State 0xFFFF marks a job still running and 0 one that ended well. That makes 21 messages: 0
    // %, the 19 steps from 5 to 95, and a single one at 100 that already carries the final state.
    JobMessages expected{{0, 0xFFFF}};
    for (unsigned percentage = 5; percentage < 100; percentage += 5)
        expected.emplace_back(percentage, 0xFFFF);
    expected.emplace_back(100, 0);
    EXPECT_EQ(sent, expected);
    EXPECT_FALSE(data.getExportThread().wasKilled());
    // The 40 items and the heading row.
    EXPECT_EQ(dynamic_cast<exportengine::ZRExport&>(*data.getExportThread().m_pExport).countExportItems(), 41);
}

TEST_F(ExportJobTest, EveryStartedJobEndsWithOneFinalMessage)
{
    // An empty list: the heading row only, and the job ends at 0 %, no result to write.
    prepareCsv({{-10, L"Description"}});
    data.getExportThread().m_bSingleForm = false;
    EXPECT_EQ(runJob(), (JobMessages{{0, 0xFFFF}, {0, 0}}));

    // A column whose field the heading item does not have: a failure, reported once so that the user learns
    // of it.
    prepareCsv({{7, L"Gone"}});
    // Set after prepareCsv, which turns it on.
    data.getExportThread().m_bSingleForm = false;
    // The form has order ids 0 and 1 only, so 7 is not found. State 1 tells this end from the
    // successful one above, although both stop at 0 %.
    EXPECT_EQ(runJob(), (JobMessages{{0, 0xFFFF}, {0, 1}}));
    EXPECT_TRUE(data.getExportThread().wasKilled());
}

TEST_F(ExportJobTest, AStopEndsTheJobWithoutAFinalMessage)
{
    for (int i = 0; i < 40; ++i)
        addItem(L"Item " + std::to_wstring(i), L"");
    listItems(ids);
    prepareCsv({{0, L"Name"}});
    // The user stops the job when it reports 10 %.
    window.window.onMessage = [&](const Message& m) {
        // Set before the run and still in place during it, as runJob clears only the recorded
        // messages.
        if (m.message == zrplatform::WM_APP_JOB_PROGRESS && m.wParam == 10)
            data.getExportThread().requestStop();
    };

    // The exact list leaves no room for a 15 % message: the job has to notice the request before
    // its next report. Each message still has the running state, so wasKilled alone shows how it
    // ended.
    EXPECT_EQ(runJob(), (JobMessages{{0, 0xFFFF}, {5, 0xFFFF}, {10, 0xFFFF}}));
    EXPECT_TRUE(data.getExportThread().wasKilled());
}

} // namespace
} // namespace dataengine::test
