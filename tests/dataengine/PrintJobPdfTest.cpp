/*
 * Checks the item list and the shown item as they read in a finished PDF. The fixture fills a
 * database, sends it through a file and keeps the item ids beside the descriptions expected for
 * them. printToPdf sets up the export job, runs it, lets the job's printout draw into a PDF and
 * returns the page count with the extracted text. The tests look in that text for the headers of
 * every page and for contents at strictly rising positions, so both a lost and a misplaced text
 * fail.
 */
#include <gtest/gtest.h>

#include <QPageSize>
#include <QPdfWriter>

#include <memory>
#include <string>
#include <vector>

#include "dataengine/ExportJobRun.h"
#include "dataengine/FieldTypes.h"
#include "platform/Format.h"
#include "platform/qt/QtDeviceContext.h"
#include "tests/dataengine/ExportJobFixture.h"
#include "tests/support/GuiTestApp.h"
#include "tests/support/PdfText.h"
#include "tests/support/SystemTimes.h"
#include "tests/support/TemporaryFolder.h"
#include "zrimex/printengine/ZRPrintout.h"

namespace dataengine::test {
namespace {

QString qt(const std::wstring& text)
{
    return QString::fromStdWString(text);
}

// A database of three forms and 210 items written to a file and loaded back; the print jobs' printouts
// rendered to PDF on A4 at 300 dpi and read back with pdftotext.
class PrintJobPdfTest : public ExportJobFixture {
protected:
    PrintJobPdfTest()
    {
        fwktest::guiTestApp();
        Properties properties = *data.getProperties();
        // With the system's formats off, the dates in the printed header do not depend on the
        // machine's settings.
        properties.setUseSystemDateTimeFormat(false);
        data.setProperties(properties);

        Entity contact(L"Contact");
        contact.addField(L"Name:", TYPE_TEXT, REP_LABEL, 0, RECT{0, 0, 40, 20}, false);
        contact.addField(L"Name", TYPE_TEXT, REP_EDITBOX, STYLE_DESCRIPTION, RECT{50, 0, 200, 20}, false);
        contact.addField(L"City", TYPE_TEXT, REP_EDITBOX, STYLE_DESCRIPTION, RECT{50, 30, 200, 50}, false);
        contact.addField(L"Age", TYPE_INTEGER, REP_EDITBOX, 0, RECT{50, 60, 200, 80}, false);
        addForm(contact, 1);
        Entity book(L"Book");
        book.addField(L"Title", TYPE_TEXT, REP_EDITBOX, STYLE_DESCRIPTION, RECT{0, 0, 200, 20}, false);
        book.addField(L"Author", TYPE_TEXT, REP_EDITBOX, 0, RECT{0, 30, 200, 50}, false);
        addForm(book, 2);
        Entity note(L"Note");
        note.addField(L"Subject", TYPE_TEXT, REP_EDITBOX, STYLE_DESCRIPTION, RECT{0, 0, 200, 20}, false);
        note.addField(L"Text", TYPE_TEXT, REP_EDITBOX, STYLE_MULTILINE, RECT{0, 30, 200, 200}, false);
        addForm(note, 3);

        // ids and descriptions grow in step, so one index serves both. For i = 3 the contact gets
        // an empty text for its label, then Person003, Town003 and 23; its description is
        // "Person003 Town003", as Age has no STYLE_DESCRIPTION.
        for (int i = 0; i < 210; ++i) {
            const std::wstring n = zrplatform::formatString(L"%03d", i);
            switch (i % 3) {
            case 0:
                ids.push_back(addItem(contact, {L"", L"Person" + n, L"Town" + n, std::to_wstring(20 + i)}));
                descriptions.push_back(L"Person" + n + L" Town" + n);
                break;
            case 1:
                ids.push_back(addItem(book, {L"Title" + n, L"Author" + n}));
                descriptions.push_back(L"Title" + n);
                break;
            default:
                ids.push_back(addItem(note, {L"Subject" + n, L"text of note " + n}));
                descriptions.push_back(L"Subject" + n);
            }
        }
        // One long note, over several pages: words w0001 to w2500 on lines of ten.
        std::wstring text;
        // Four digits for every number keep any word from being part of another, so a search for
        // w0025 cannot stop at w0250.
        for (int word = 1; word <= 2500; ++word)
            text += zrplatform::formatString(L"w%04d", word) + (word % 10 == 0 ? L"\r\n" : L" ");
        // The long note stays out of ids and descriptions, so the list test prints the 210 short
        // items only.
        longNoteId = addItem(note, {L"The long note", text});
        {
            const DatabaseScope scope(*data.getConnection());
            UserEntity* longNote = data.getSerializator().getUserDataSet().getUserEntity(longNoteId);
            longNote->setCreationDate(fwktest::makeSystemTime(2025, 7, 1, 10, 15));
            longNote->setModificationDate(fwktest::makeSystemTime(2026, 3, 5, 7, 4));
        }

        // The tests print what was loaded from the file, with the ids handed out before it was
        // written, so ids and dates have to survive the round trip. The steps are checked with
        // EXPECT because gtest's ASSERT macros return from the function, which a constructor does
        // not allow.
        const std::wstring path = folder.wide("Generated.fwx");
        EXPECT_EQ(data.runUpdate(true, path), 0);
        data.closeDatabase();
        EXPECT_EQ(data.openDatabase(path, false), 0);
        EXPECT_EQ(data.runUpdate(false, path), 0);
    }

    ~PrintJobPdfTest() override { data.getExportThread().resetJob(true); }

    // Runs the print job into a PDF; the printout's page count and the PDF's text.
    std::pair<int, QString> printToPdf(int request)
    {
        const std::string pdfPath = (folder.path() / "printout.pdf").string();
        QPdfWriter writer(QString::fromStdString(pdfPath));
        writer.setResolution(300);
        writer.setPageSize(QPageSize(QPageSize::A4));
        // No margins in the writer: the only ones on the page are those given to the printout
        // below.
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        auto dc = zrplatform::QtDeviceContext::forPdfWriter(writer);
        ExportThread& job = data.getExportThread();
        // The reset comes before the job's fields are set, so that nothing of an earlier job mixes
        // with them.
        job.resetJob(true);
        job.m_nJobKind = EXPORT_JOB_PRINT;
        job.m_nPrintRequest = request;
        if (request == PRINT_REQUEST_SHOWN_ITEM)
            job.m_Item = *data.getSerializator().getUserDataSet().getUserEntity(longNoteId);
        // The printout gets a bare pointer to dc, a local of this method, so it must be gone
        // before the method returns.
        job.m_pPrintout = std::make_unique<printengine::ZRPrintout>(dc.get());
        EXPECT_EQ(runJob().back(), (std::pair<unsigned, unsigned>{100, 0}));

        job.m_pPrintout->setMargins(15, 15, 15, 15);
        job.m_pPrintout->preapre(true);
        job.m_pPrintout->print();
        // The count has to be read before the reset below, which takes the printout away while its
        // device still exists.
        const int pages = job.m_pPrintout->getTotalPagesCount();
        job.resetJob(true);
        return {pages, fwktest::pdfText(pdfPath)};
    }

    fwktest::TemporaryFolder folder;
    std::vector<int> ids;
    std::vector<std::wstring> descriptions;
    int longNoteId = 0;
};

TEST_F(PrintJobPdfTest, ItemListPrintsEveryItemInListOrderUnderHeadingsOnEveryPage)
{
    // The list's order, not the ids', is the printout's.
    std::vector<int> listed(ids.rbegin(), ids.rend());
    listItems(listed);

    const auto [pages, text] = printToPdf(PRINT_REQUEST_ITEM_LIST);
    ASSERT_FALSE(text.isEmpty());
    ASSERT_GE(pages, 3);
    // pdftotext ends each page with a form feed, so the count equals the pages, and splitting
    // leaves page n at index n - 1 with an empty piece after the last.
    EXPECT_EQ(text.count(QChar('\f')), pages);
    EXPECT_EQ(text.count("Description"), pages);
    const QStringList pageTexts = text.split(QChar('\f'));
    for (int page = 1; page <= pages; ++page)
        EXPECT_TRUE(pageTexts[page - 1].contains(QString("%1/%2").arg(page).arg(pages))) << "page " << page;
    // indexOf gives -1 for a missing text, which is not greater than any earlier position, not
    // even this starting value, so the one comparison checks presence and order.
    qsizetype previous = -1;
    for (auto description = descriptions.rbegin(); description != descriptions.rend(); ++description) {
        // The search runs from Subject209 back to Person000 Town000; the line break makes sure
        // that the line ends with the description.
        const qsizetype at = text.indexOf(qt(*description) + "\n");
        EXPECT_GT(at, previous) << qt(*description).toStdString();
        previous = at;
    }
}

TEST_F(PrintJobPdfTest, ShownItemPrintsItsFieldsUnderItsHeaderOnEveryPage)
{
    const auto [pages, text] = printToPdf(PRINT_REQUEST_SHOWN_ITEM);
    ASSERT_FALSE(text.isEmpty());
    ASSERT_GE(pages, 2);
    EXPECT_EQ(text.count(QChar('\f')), pages);
    EXPECT_EQ(text.count("Note created: 2025-7-1 10:15, last modified: 2026-3-5 07:04"), pages);
    const QStringList pageTexts = text.split(QChar('\f'));
    for (int page = 1; page <= pages; ++page)
        EXPECT_TRUE(pageTexts[page - 1].contains(QString("%1/%2").arg(page).arg(pages))) << "page " << page;
    // Each box shows its field's name on a line of its own and then the value, so the subject's
    // text must lie between the two names.
    EXPECT_LT(text.indexOf("Subject\n"), text.indexOf("The long note"));
    EXPECT_LT(text.indexOf("The long note"), text.indexOf("Text\n"));
    // Counting on from the name of the Text box, all 2500 words must follow in order, including
    // those next to a page break.
    qsizetype previous = text.indexOf("Text\n");
    for (int word = 1; word <= 2500; ++word) {
        const qsizetype at = text.indexOf(QString("w%1").arg(word, 4, 10, QChar('0')));
        EXPECT_GT(at, previous) << "word " << word;
        previous = at;
    }
}

} // namespace
} // namespace dataengine::test
