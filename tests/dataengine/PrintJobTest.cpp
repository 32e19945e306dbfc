/*
 * Checks which messages a print job sends and which texts its printout then draws, on a device
 * whose metrics do not vary between machines. A test adds items, names the listed or shown ones,
 * calls preparePrint, then runJob, and where the job succeeds printedPages, which needs the
 * printout the job has filled. Each expected message pairs a percentage with a state: 0xFFFF on
 * all but the last, which carries 0 after success and 1 after a failure.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "dataengine/ExportJobRun.h"
#include "dataengine/FieldTypes.h"
#include "tests/dataengine/ExportJobFixture.h"
#include "tests/support/SystemTimes.h"
#include "tests/zrimex/FixedMetricsDevice.h"
#include "zrimex/printengine/ZRPrintout.h"

namespace dataengine::test {
namespace {

constexpr int kContactForm = 4;
constexpr int kNoteForm = 5;

// The print jobs on a printer with fixed metrics: what each page shows, in drawing order.
class PrintJobTest : public ExportJobFixture {
protected:
    PrintJobTest()
    {
        // Tab order: City, Name, Photo, Note; the label has none.
        contact.addField(L"Name:", TYPE_TEXT, REP_LABEL, 0, RECT{0, 0, 40, 20}, false);
        contact.addField(L"Name", TYPE_TEXT, REP_EDITBOX, STYLE_DESCRIPTION, RECT{50, 0, 200, 20}, false);
        contact.addField(L"City", TYPE_TEXT, REP_EDITBOX, STYLE_DESCRIPTION, RECT{50, 30, 200, 50}, false);
        contact.addField(L"Note", TYPE_TEXT, REP_EDITBOX, STYLE_MULTILINE, RECT{50, 60, 200, 120}, false);
        contact.addField(L"Photo", TYPE_IMAGE, REP_IMAGE, 0, RECT{210, 0, 300, 120}, false);
        // Fields are indexed in the order they were added, the label being 0. The tab order
        // numbers have gaps and differ from that order, so a printout that went by order id would
        // show Name before City and fail.
        contact.fields.at(1).setTabOrder(7);
        contact.fields.at(2).setTabOrder(3);
        contact.fields.at(3).setTabOrder(12);
        contact.fields.at(4).setTabOrder(9);
        addForm(contact, kContactForm);
        note.addField(L"Subject", TYPE_TEXT, REP_EDITBOX, STYLE_DESCRIPTION, RECT{0, 0, 100, 20}, false);
        addForm(note, kNoteForm);

        Properties properties = *data.getProperties();
        // Fixed formats instead of the system's, so the dates expected in the shown item's header
        // hold on every machine.
        properties.setUseSystemDateTimeFormat(false);
        data.setProperties(properties);
    }

    // The printout goes before the device it draws on.
    ~PrintJobTest() override { data.getExportThread().resetJob(true); }

    void preparePrint(int request, bool singleForm)
    {
        ExportThread& job = data.getExportThread();
        // The reset has to precede the new device: it drops the previous printout, which still
        // points to the device that the assignment below destroys. Tests that prepare several jobs
        // in a loop depend on this.
        job.resetJob(true);
        job.m_nJobKind = EXPORT_JOB_PRINT;
        job.m_nPrintRequest = request;
        job.m_bSingleForm = singleForm;
        device = std::make_unique<fwktest::FixedMetricsDevice>(1000, 1400, 100);
        job.m_pPrintout = std::make_unique<printengine::ZRPrintout>(device.get());
    }

    // The texts on the sheet of every page of the printed printout; blank cells left out.
    std::vector<std::vector<std::wstring>> printedPages()
    {
        printengine::ZRPrintout& printout = *data.getExportThread().m_pPrintout;
        printout.setMargins(10, 10, 10, 10);
        printout.preapre(true);
        printout.print();
        std::vector<std::vector<std::wstring>> pages;
        // Pages count from 1. Each gets its own entry even when nothing is drawn on it, so page n
        // is found at index n - 1.
        for (int page = 1; page <= printout.getTotalPagesCount(); ++page) {
            pages.emplace_back();
            for (const fwktest::DrawnText& drawn : device->textsOnSheet(page))
                if (drawn.text.find_first_not_of(L' ') != std::wstring::npos)
                    pages.back().push_back(drawn.text);
        }
        return pages;
    }

    using Pages = std::vector<std::vector<std::wstring>>;

    // Belongs to this class while the job belongs to the base fixture's data, which is destroyed
    // later; hence the reset in the destructor, without which the printout would outlive its
    // device.
    std::unique_ptr<fwktest::FixedMetricsDevice> device;
    Entity contact{L"Contact"};
    Entity note{L"Note"};
};

TEST_F(PrintJobTest, ListOfOneFormPrintsItsDescriptionFieldsInTabOrder)
{
    // Values go by order id, so the first, empty one is the label's. "likes tea" must not be
    // printed, since Note is no description field, and the ampersand must come out unchanged.
    listItems({addItem(contact, {L"", L"Ann", L"Berlin", L"likes tea"}),
               addItem(contact, {L"", L"Bob & Co", L"Oslo", L""})});
    preparePrint(PRINT_REQUEST_ITEM_LIST, true);

    // Two opening messages, then 50 after one of two items; 100 comes only with the closing state.
    EXPECT_EQ(runJob(), (JobMessages{{0, 0xFFFF}, {0, 0xFFFF}, {50, 0xFFFF}, {100, 0}}));
    EXPECT_EQ(printedPages(), (Pages{{L"1/1", L"City", L"Name", L"Berlin", L"Ann", L"Oslo", L"Bob & Co"}}));
}

TEST_F(PrintJobTest, ListOfSeveralFormsPrintsTheDescriptions)
{
    listItems({addItem(note, {L"Shopping"}), addItem(contact, {L"", L"Ann", L"Berlin"})});
    preparePrint(PRINT_REQUEST_ITEM_LIST, false);

    EXPECT_EQ(runJob().back(), (std::pair<unsigned, unsigned>{100, 0}));
    // A description joins the description fields in order id order.
    EXPECT_EQ(printedPages(), (Pages{{L"1/1", L"Description", L"Shopping", L"Ann Berlin"}}));
}

TEST_F(PrintJobTest, AnEmptyListPrintsItsHeadingAndEndsOnceAtNoPercent)
{
    // The headings come from the job's empty item, which has no fields of a form. Ending at 0 %, the job is
    // no result the owner would preview.
    for (const bool singleForm : {false, true}) {
        // No items are listed before this, so both rounds run on an empty list and differ only in
        // the heading.
        preparePrint(PRINT_REQUEST_ITEM_LIST, singleForm);
        EXPECT_EQ(runJob(), (JobMessages{{0, 0xFFFF}, {0, 0xFFFF}, {0, 0}}));
        EXPECT_EQ(printedPages(), singleForm ? Pages{{L"1/1"}} : (Pages{{L"1/1", L"Description"}}));
    }
}

TEST_F(PrintJobTest, ShownItemPrintsItsHeaderAndABoxPerFieldButLabels)
{
    const int id = addItem(contact, {L"", L"Ann", L"Berlin", L"line one\r\nline two", L"17"});
    // A copy of the stored item: the dates set below change what is printed and leave the
    // database's item alone.
    UserEntity shown(*data.getSerializator().getUserDataSet().getUserEntity(id));
    {
        // Dates are shown in the mask of the item's database.
        const DatabaseScope scope(*data.getConnection());
        shown.setCreationDate(fwktest::makeSystemTime(2025, 7, 1, 10, 15));
        shown.setModificationDate(fwktest::makeSystemTime(2026, 3, 5, 7, 4));
    }
    // The item is handed over after this call, as the reset in it would come too late for a job
    // already filled.
    preparePrint(PRINT_REQUEST_SHOWN_ITEM, false);
    data.getExportThread().m_Item = shown;

    // No progress lies between start and end for a single item. In the texts below, the boxes
    // follow the tab order, the label "Name:" is missing and the line break in the note has become
    // a space.
    EXPECT_EQ(runJob(), (JobMessages{{0, 0xFFFF}, {100, 0}}));
    // The picture's box has a name and no text.
    EXPECT_EQ(printedPages(), (Pages{{L"Contact created: 2025-7-1 10:15, last modified: 2026-3-5 07:04", L"1/1",
                                      L"City", L"Berlin", L"Name", L"Ann", L"Photo", L"Note", L"line one line two"}}));
}

TEST_F(PrintJobTest, HeadersRepeatOnEveryPageOfALongList)
{
    std::vector<int> ids;
    for (int i = 1; i <= 150; ++i)
        ids.push_back(addItem(note, {L"Subject " + std::to_wstring(i)}));
    listItems(ids);
    preparePrint(PRINT_REQUEST_ITEM_LIST, true);
    const JobMessages sent = runJob();
    // Two opening messages, 19 of progress and the closing one make 22, far fewer than one for
    // each of the 150 items.
    EXPECT_EQ(sent.size(), 2u + 19u + 1u);

    const Pages pages = printedPages();
    ASSERT_GE(pages.size(), 2u);
    std::vector<std::wstring> bodies;
    for (size_t page = 0; page < pages.size(); ++page) {
        const std::wstring number = std::to_wstring(page + 1) + L"/" + std::to_wstring(pages.size());
        // An ASSERT, because the copy below skips the page number and the heading and needs both
        // to be there.
        ASSERT_GE(pages[page].size(), 2u);
        EXPECT_EQ(pages[page][0], number);
        EXPECT_EQ(pages[page][1], L"Subject");
        bodies.insert(bodies.end(), pages[page].begin() + 2, pages[page].end());
    }
    // The bodies of all pages joined must give the 150 subjects once each and in order, so an item
    // dropped or repeated at a page break is noticed. The size is asserted first because the loop
    // indexes up to 149.
    ASSERT_EQ(bodies.size(), 150u);
    for (int i = 1; i <= 150; ++i)
        EXPECT_EQ(bodies[static_cast<size_t>(i - 1)], L"Subject " + std::to_wstring(i));
}

TEST_F(PrintJobTest, FailuresEndWithOneErrorMessage)
{
    const int id = addItem(contact, {L"", L"Ann"});
    struct Case {
        const char* what;
        int request;
        std::vector<int> listed;
        bool printout;
    };
    // Only one item is added, so id + 100 names none; the valid id after it must not rescue the
    // job.
    const Case cases[] = {
        {"an unknown request", 3, {id}, true},
        {"a first listed item that has gone", PRINT_REQUEST_ITEM_LIST, {id + 100, id}, true},
        {"no printout", PRINT_REQUEST_ITEM_LIST, {id}, false},
    };
    for (const Case& c : cases) {
        listItems(c.listed);
        preparePrint(c.request, true);
        // Taken away only now, since preparePrint gives every job a printout.
        if (!c.printout)
            data.getExportThread().m_pPrintout.reset();
        // The failure comes after the first opening message and is the last one sent; the job must
        // also count as killed.
        EXPECT_EQ(runJob(), (JobMessages{{0, 0xFFFF}, {0, 1}})) << c.what;
        EXPECT_TRUE(data.getExportThread().wasKilled()) << c.what;
    }
}

} // namespace
} // namespace dataengine::test
