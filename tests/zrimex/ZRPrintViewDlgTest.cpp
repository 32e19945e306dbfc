/*
 * Runs the print preview window against test devices and checks its controls, its closing, its
 * layout in slices and the pixels it paints. One fixture uses a device with fixed metrics and a
 * five-page printout, the other a PDF writer and a bordered list. In both, the window is told to
 * own its printout, prepare() starts the layout, and the event loop has to run until isPrepared()
 * holds. Closing the window notifies the owner and deletes window and printout later from the
 * event loop, so tests flush deferred deletes before they look. What the page shows is judged on
 * grabs of the preview's viewport.
 */
#include "zrimex/printengine/ZRPageNumberPrintPrimitive.h"
#include "zrimex/printview/ZRCurrentPageEdit.h"
#include "zrimex/printview/ZRPreviewCtrl.h"
#include "zrimex/printview/ZRPrintViewDlg.h"

#include "FixedMetricsDevice.h"
#include "PrintTestSupport.h"
#include "platform/MessageWindow.h"
#include "platform/WindowMessages.h"
#include "platform/qt/QtDeviceContext.h"
#include "platform/qt/QtMessageDispatcher.h"
#include "tests/support/GuiTestApp.h"
#include "tests/support/ScriptedAnswerer.h"
#include "tests/support/TemporaryFolder.h"
#include "zrgui/ZRTrueColorToolBar.h"

#include <QComboBox>
#include <QLabel>
#include <QPageSize>
#include <QPdfWriter>
#include <QPointer>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using namespace printview;

namespace {

// Counts the owner's notifications.
class Owner : public zrplatform::MessageWindow {
public:
    zrplatform::LRESULT handleMessage(zrplatform::UINT message, zrplatform::WPARAM, zrplatform::LPARAM) override
    {
        if (message == zrplatform::WM_APP_PREVIEW_CLOSED)
            ++closedNotices;
        return 0;
    }
    int closedNotices = 0;
};

// A printer whose capabilities fail on request, as a printer that went away would.
class FailingDevice : public fwktest::FixedMetricsDevice {
public:
    int getDeviceCaps(int index) const override
    {
        // The flag is read on each call, so a test can let the layout succeed first and have the
        // printer fail afterwards.
        if (fail)
            throw printengine::ZRPrintException(L"The printer is not available.");
        return FixedMetricsDevice::getDeviceCaps(index);
    }
    bool fail = false;
};

// Reports its own destruction through a flag, because the preview owns the printout and a test
// cannot ask a deleted object. The flag has to outlive the printout.
class TrackedPrintout : public printengine::ZRPrintout {
public:
    TrackedPrintout(zrplatform::DeviceContext* dc, bool* deleted) : ZRPrintout(dc), m_pDeleted(deleted) {}
    ~TrackedPrintout() override { *m_pDeleted = true; }

private:
    bool* m_pDeleted;
};

// A 10 x 10 inch sheet at 100 dpi without margins: five pages of five 200-dot rows each.
TrackedPrintout* fivePages(zrplatform::DeviceContext* dc, bool* deleted)
{
    auto* printout = new TrackedPrintout(dc, deleted);
    printout->setMargins(0, 0, 0, 0);
    // The sheet is 10 x 100 = 1000 dots high and takes five rows of 200, so 25 rows fill five
    // pages with nothing left over.
    for (int i = 1; i <= 25; ++i) {
        printout->addPrintRow(printengine::PRINT_ROW_BODY);
        printout->addPrintItem(new fwktest::BlockCell(200, 0.2));
        printout->addPrintItem(new printengine::ZRTextPrintPrimitive(L"Row " + std::to_wstring(i), fwktest::font36(),
                                                                     dataengine::ALIGN_LEFT, 0.8));
    }
    return printout;
}

QToolButton* toolButton(ZRPrintViewDlg& preview, unsigned id)
{
    // Null when no action carries the id, and also when the action's widget is not a QToolButton.
    // An action without data counts as id 0.
    for (QAction* action : preview.toolBar()->actions())
        if (action->data().toUInt() == id)
            return qobject_cast<QToolButton*>(preview.toolBar()->widgetForAction(action));
    return nullptr;
}

// The owner's window needs the thread's message dispatcher; one for the whole run.
struct DispatcherReady {
    // A function-local static is built once, by the first fixture, and then shared by the later
    // ones.
    DispatcherReady() { static zrplatform::QtMessageDispatcher dispatcher; }
};

class ZRPrintViewDlgTest : public fwktest::GuiTest {
protected:
    ZRPrintViewDlgTest()
    {
        printout = fivePages(&device, &printoutDeleted);
        // The printout passes to the window here: the flag true makes the window delete it, so the
        // fixture does not.
        dlg = new ZRPrintViewDlg(printout, zrplatform::WM_APP_PREVIEW_CLOSED, true, owner.handle());
        dlg->resize(900, 700);
        dlg->show();
        dlg->prepare();
        // The layout runs from the event loop, so the test waits for it here. EXPECT is used
        // because the ASSERT macros return from the function and cannot stand in a constructor.
        EXPECT_TRUE(QTest::qWaitFor([this] { return printout->isPrepared(); }, 5000));
    }
    ~ZRPrintViewDlgTest() override
    {
        // The QPointer is null when the window has already deleted itself, and deleting null does
        // nothing. This runs before the members are destroyed, so device, owner and the deleted
        // flag are still there while the printout goes.
        delete dlg.data();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    QToolButton* button(unsigned id) const { return toolButton(*dlg, id); }
    void enterPage(const QString& text)
    {
        dlg->pageEdit()->selectAll();
        QTest::keyClicks(dlg->pageEdit(), text);
        QTest::keyClick(dlg->pageEdit(), Qt::Key_Return);
    }
    void flushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
    // The grey-free area of the surface: where the page shows.
    QRect pageArea(const QImage& image) const
    {
        // Starts null and grows to the bounding box of the pure white pixels; text inside the page
        // does not matter, and a surface without white gives a null rectangle.
        QRect area;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixelColor(x, y) == QColor(Qt::white))
                    area |= QRect(x, y, 1, 1);
        return area;
    }
    // The page as it should show: 90 % of its real size on the screen, times the zoom.
    int expectedPagePixels(int percent) const
    {
        // The sheet is 10 inches: on a 96 dpi screen that makes 960 x 0.9 = 864 pixels at 100 %,
        // 432 at 50 % and 1728 at 200 %.
        return qRound(10.0 * dlg->previewCtrl()->viewport()->logicalDpiY() * 0.9 * percent / 100.0);
    }

    // Declared before the owner, because members are built in this order and the owner's window
    // needs the dispatcher.
    DispatcherReady dispatcherReady;
    Owner owner;
    FailingDevice device;
    bool printoutDeleted = false;
    // Belongs to the preview, so it dangles once the preview is gone; printoutDeleted tells when.
    TrackedPrintout* printout = nullptr;
    QPointer<ZRPrintViewDlg> dlg;
};

} // namespace

TEST_F(ZRPrintViewDlgTest, PreparedPreviewShowsPageOneOfAllAtFullSize)
{
    EXPECT_EQ(dlg->pageEdit()->text(), "1");
    EXPECT_EQ(dlg->pageCountLabel()->text(), "/5");
    EXPECT_EQ(dlg->zoomCombo()->currentText(), "100%");
    QStringList zooms;
    for (int i = 0; i < dlg->zoomCombo()->count(); ++i)
        zooms << dlg->zoomCombo()->itemText(i);
    EXPECT_EQ(zooms, QStringList({"50%", "100%", "200%", "300%", "500%"}));
    // Every command button carries its picture from the strip; the controls stand between them.
    for (unsigned id : {ID_PREVIEW_EXIT, ID_PREVIEW_PRINT, ID_PREVIEW_FIRST_PAGE, ID_PREVIEW_PREVIOUS_PAGE,
                        ID_PREVIEW_NEXT_PAGE, ID_PREVIEW_LAST_PAGE}) {
        ASSERT_NE(button(id), nullptr) << id;
        EXPECT_FALSE(button(id)->icon().isNull()) << id;
    }
    fwktest::grabWidget(*dlg, "print_preview_page1");
}

TEST_F(ZRPrintViewDlgTest, NavigationStopsAtBothEnds)
{
    struct Case {
        int from;
        unsigned command;
        int expected;
    };
    const Case cases[] = {
        {1, ID_PREVIEW_FIRST_PAGE, 1}, {1, ID_PREVIEW_PREVIOUS_PAGE, 1}, {1, ID_PREVIEW_NEXT_PAGE, 2},
        {1, ID_PREVIEW_LAST_PAGE, 5},  {5, ID_PREVIEW_NEXT_PAGE, 5},     {5, ID_PREVIEW_PREVIOUS_PAGE, 4},
        {5, ID_PREVIEW_FIRST_PAGE, 1}, {5, ID_PREVIEW_LAST_PAGE, 5},     {3, ID_PREVIEW_NEXT_PAGE, 4},
    };
    for (const Case& c : cases) {
        // The start page is set on the printout and not through the window, so a button has to
        // work from the printout's current page. The last case starts at 3 while the window still
        // shows 5 from the case before.
        printout->setCurrentPage(c.from);
        QTest::mouseClick(button(c.command), Qt::LeftButton);
        EXPECT_EQ(printout->getCurrentPage(), c.expected) << c.from << " " << c.command;
        EXPECT_EQ(dlg->pageEdit()->text(), QString::number(c.expected)) << c.from << " " << c.command;
        EXPECT_EQ(dlg->pageCountLabel()->text(), "/5");
    }
}

TEST_F(ZRPrintViewDlgTest, PageBoxJumpsToNumbersAndRewritesAnythingElse)
{
    struct Case {
        QString typed;
        int expected;
    };
    // Numbers outside 1 to 5 go to the nearer end, even 99999999999, which does not fit into 32
    // bits. Text that is no number, and "-2", leave page 3 current and the box is rewritten to 3.
    const Case cases[] = {{"0", 1}, {"99", 5}, {"2", 2}, {"abc", 3}, {"-2", 3}, {"", 3}, {"99999999999", 5}};
    for (const Case& c : cases) {
        printout->setCurrentPage(3);
        enterPage(c.typed);
        EXPECT_EQ(printout->getCurrentPage(), c.expected) << c.typed.toStdString();
        EXPECT_EQ(dlg->pageEdit()->text(), QString::number(c.expected)) << c.typed.toStdString();
    }
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_EQ(owner.closedNotices, 0);
}

TEST_F(ZRPrintViewDlgTest, EscInThePageBoxKeepsThePreviewAndEnterElsewhereDoesNothing)
{
    dlg->pageEdit()->setFocus();
    QTest::keyClick(dlg->pageEdit(), Qt::Key_Escape);
    QTest::keyClick(dlg->previewCtrl(), Qt::Key_Return);
    // Without the flush a window that had closed would still exist here, waiting for its deletion,
    // and the check for null would prove nothing.
    flushDeletes();
    ASSERT_FALSE(dlg.isNull());
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_EQ(owner.closedNotices, 0);

    // Esc outside the page box leaves, as Exit does.
    QTest::keyClick(dlg->previewCtrl(), Qt::Key_Escape);
    flushDeletes();
    EXPECT_TRUE(dlg.isNull());
    EXPECT_EQ(owner.closedNotices, 1);
    EXPECT_TRUE(printoutDeleted);
}

TEST_F(ZRPrintViewDlgTest, ExitAndTheCloseBoxTellTheOwnerOnceAndDeleteTheOwnedPrintout)
{
    QTest::mouseClick(button(ID_PREVIEW_EXIT), Qt::LeftButton);
    // Exit deletes the window later, so it can still be there. Closing it again in that state must
    // not send a second notice.
    if (!dlg.isNull())
        dlg->close();
    flushDeletes();
    EXPECT_TRUE(dlg.isNull());
    EXPECT_EQ(owner.closedNotices, 1);
    EXPECT_TRUE(printoutDeleted);
}

TEST_F(ZRPrintViewDlgTest, CloseBoxLeavesLikeExit)
{
    dlg->close();
    flushDeletes();
    EXPECT_TRUE(dlg.isNull());
    EXPECT_EQ(owner.closedNotices, 1);
    EXPECT_TRUE(printoutDeleted);
}

TEST_F(ZRPrintViewDlgTest, HalfSizePageIsCentredOnGrey)
{
    // A scroll area shows or hides its bars once the event loop has run after their range changed.
    QCoreApplication::processEvents();
    // Makes sure the bars were there at 100 %, so that their absence at the end of the test is an
    // effect of the zoom.
    ASSERT_TRUE(dlg->previewCtrl()->verticalScrollBar()->isVisible()) << "the whole page needs a bar";
    dlg->zoomCombo()->setCurrentIndex(dlg->zoomCombo()->findText("50%"));
    QCoreApplication::processEvents();
    QWidget* surface = dlg->previewCtrl()->viewport();
    const QImage image = fwktest::grabWidget(*surface, "print_preview_zoom50");
    const QColor grey(0x7F, 0x7F, 0x7F);
    EXPECT_EQ(image.pixelColor(0, 0), grey);
    EXPECT_EQ(image.pixelColor(image.width() - 1, 0), grey);
    EXPECT_EQ(image.pixelColor(0, image.height() - 1), grey);
    EXPECT_EQ(image.pixelColor(image.width() - 1, image.height() - 1), grey);
    const QRect page = pageArea(image);
    const int expected = expectedPagePixels(50);
    EXPECT_NEAR(page.width(), expected, 1);
    EXPECT_NEAR(page.height(), expected, 1);
    // One pixel is allowed because an odd remainder cannot be split evenly between the two sides.
    EXPECT_NEAR(page.center().x(), surface->width() / 2, 1);
    EXPECT_NEAR(page.center().y(), surface->height() / 2, 1);
    EXPECT_FALSE(dlg->previewCtrl()->horizontalScrollBar()->isVisible());
    EXPECT_FALSE(dlg->previewCtrl()->verticalScrollBar()->isVisible());
}

TEST_F(ZRPrintViewDlgTest, DoubleSizePageGetsScrollBarsAndScrolls)
{
    dlg->zoomCombo()->setCurrentIndex(dlg->zoomCombo()->findText("200%"));
    QScrollBar* vertical = dlg->previewCtrl()->verticalScrollBar();
    QScrollBar* horizontal = dlg->previewCtrl()->horizontalScrollBar();
    QWidget* surface = dlg->previewCtrl()->viewport();
    QCoreApplication::processEvents();
    EXPECT_TRUE(vertical->isVisible());
    EXPECT_TRUE(horizontal->isVisible());
    // A scroll bar's maximum is the page size less the visible part, so both add up to the page:
    // 1728 pixels in a surface of 680 give a maximum of 1048.
    EXPECT_NEAR(vertical->maximum() + surface->height(), expectedPagePixels(200), 1);
    EXPECT_NEAR(horizontal->maximum() + surface->width(), expectedPagePixels(200), 1);
    // Scrolled to the end, the page's bottom-right corner is the surface's.
    const QImage top = fwktest::grabWidget(*surface, "print_preview_zoom200_top");
    // A page larger than the surface starts at its corner, with no grey margin as at half size.
    EXPECT_EQ(top.pixelColor(0, 0), QColor(Qt::white));
    vertical->setValue(vertical->maximum());
    horizontal->setValue(horizontal->maximum());
    const QImage bottom = fwktest::grabWidget(*surface, "print_preview_zoom200_bottom");
    EXPECT_EQ(bottom.pixelColor(bottom.width() - 3, bottom.height() - 3), QColor(Qt::white));
    EXPECT_EQ(pageArea(bottom).bottomRight(), QPoint(bottom.width() - 1, bottom.height() - 1));
}

TEST_F(ZRPrintViewDlgTest, FailingPrinterPaintsGreyOnly)
{
    // The layout is already done, so the failure hits the painting alone. The exception must not
    // leave the paint event, and no white page may appear.
    device.fail = true;
    const QImage image = fwktest::grabWidget(*dlg->previewCtrl()->viewport(), "print_preview_failing");
    EXPECT_TRUE(pageArea(image).isNull());
    EXPECT_EQ(image.pixelColor(image.width() / 2, image.height() / 2), QColor(0x7F, 0x7F, 0x7F));
}

TEST_F(ZRPrintViewDlgTest, PrintFailureIsShownAndThePreviewStays)
{
    device.failStartDoc = true;
    fwktest::ScriptedAnswerer answerer;
    QTest::mouseClick(button(ID_PREVIEW_PRINT), Qt::LeftButton);
    // Stops the test when no message came, since front() needs an entry.
    ASSERT_EQ(answerer.texts.size(), 1);
    EXPECT_EQ(answerer.icons.front(), QMessageBox::Critical);
    EXPECT_FALSE(answerer.texts.front().isEmpty());
    EXPECT_FALSE(dlg.isNull());
    EXPECT_EQ(owner.closedNotices, 0);
}

namespace {

// A cell that takes its time to lay out.
class SlowCell : public fwktest::BlockCell {
public:
    SlowCell() : BlockCell(40) {}
    zrplatform::RECT prepare(zrplatform::DeviceContext& dc, const zrplatform::RECT& cellRect, bool forPrinter) override
    {
        // Sixty cells take at least 120 ms together, long enough for the layout to be split into
        // several slices.
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        return BlockCell::prepare(dc, cellRect, forPrinter);
    }
};

} // namespace

TEST_F(ZRPrintViewDlgTest, LongLayoutLetsTheWindowsEventsRunAndShowsPageOneBeforeThePagesAreCounted)
{
    bool deleted = false;
    auto* slow = new TrackedPrintout(&device, &deleted);
    slow->setMargins(0, 0, 0, 0);
    // A sheet of 1000 dots takes 25 rows of 40, so the 60 rows make pages of 25, 25 and 10, the
    // "/3" expected below.
    for (int i = 0; i < 60; ++i) {
        slow->addPrintRow(printengine::PRINT_ROW_BODY);
        slow->addPrintItem(new SlowCell);
    }
    QPointer<ZRPrintViewDlg> preview = new ZRPrintViewDlg(slow, zrplatform::WM_APP_PREVIEW_CLOSED, true, owner.handle());
    preview->show();
    int ticks = 0;
    QTimer events;
    // A timer with interval 0 fires whenever the event loop gets a turn. Ticks count while the
    // layout is unfinished, so they show that it gave control back.
    events.setInterval(0);
    QObject::connect(&events, &QTimer::timeout, [&] { ticks += slow->isPrepared() ? 0 : 1; });
    events.start();
    QImage early;
    // Stays in place when the grab below is not taken in time, so the later comparison with an
    // empty text fails visibly.
    QString countWhileEarly = "(not shown early)";
    // Grabbed once the window has taken in the page's scroll bars, while the layout goes on.
    QObject::connect(preview->previewCtrl(), &ZRPreviewCtrl::firstPageLaidOut, [&] {
        QTimer::singleShot(0, [&] {
            if (slow->isPrepared())
                return;
            early = preview->previewCtrl()->viewport()->grab().toImage();
            countWhileEarly = preview->pageCountLabel()->text();
        });
    });
    preview->prepare();
    // prepare() has to return with the layout still under way; otherwise nothing below would be
    // tested.
    EXPECT_FALSE(slow->isPrepared());
    ASSERT_TRUE(QTest::qWaitFor([&] { return slow->isPrepared(); }, 10000));
    EXPECT_GE(ticks, 2) << "the layout returned to the event loop between its slices";
    EXPECT_EQ(countWhileEarly, "") << "page 1 showed while the pages were still being counted";
    EXPECT_EQ(preview->pageEdit()->text(), "1");
    EXPECT_EQ(preview->pageCountLabel()->text(), "/3");
    QApplication::processEvents();
    const QImage counted = preview->previewCtrl()->viewport()->grab().toImage();
    EXPECT_TRUE(counted.pixelColor(counted.width() / 2, counted.height() / 2) == QColor(Qt::white)) << "page 1 shows";
    // Compares the whole images pixel by pixel, so a shift of the page or a scroll bar appearing
    // after the count would show.
    EXPECT_TRUE(early == counted) << "page 1 looks the same before and after the count";
    // The fixture does not know this second preview, so it is deleted here, while the flag its
    // printout writes to still exists.
    delete preview.data();
    EXPECT_TRUE(deleted);
}

TEST_F(ZRPrintViewDlgTest, PrintDuringTheLayoutPrintsEveryPage)
{
    bool deleted = false;
    auto* laidOutLater = fivePages(&device, &deleted);
    QPointer<ZRPrintViewDlg> preview =
        new ZRPrintViewDlg(laidOutLater, zrplatform::WM_APP_PREVIEW_CLOSED, true, owner.handle());
    preview->show();
    preview->prepare();
    ASSERT_FALSE(laidOutLater->isPrepared());
    // The click comes before the layout is finished, so printing has to complete the layout first.
    // The results are read without waiting, as the click returns after the printing.
    QTest::mouseClick(toolButton(*preview, ID_PREVIEW_PRINT), Qt::LeftButton);
    EXPECT_EQ(device.documentsEnded, 1);
    EXPECT_FALSE(device.textsOnSheet(5).empty()) << "page 5 printed";
    EXPECT_EQ(preview->pageCountLabel()->text(), "/5");
    delete preview.data();
}

namespace {

// Dark pixels count as ink; the light edge pixels of smoothed text do not.
bool isInk(QRgb pixel) { return qGray(pixel) < 128; }

// The table on a grab of the preview: the white page cut out, and the bands between its horizontal border
// lines (top inclusive, bottom exclusive).
struct TableGrab {
    explicit TableGrab(const QImage& grab)
    {
        QRect page;
        for (int y = 0; y < grab.height(); ++y)
            for (int x = 0; x < grab.width(); ++x)
                if (grab.pixelColor(x, y) == QColor(Qt::white))
                    page |= QRect(x, y, 1, 1);
        image = grab.copy(page);
        std::vector<int> borderLines;
        // A pixel row with ink over more than three quarters of the page width is taken as a
        // horizontal border: more than 300 of 400 pixels. Text has to stay below that share.
        for (int y = 0; y < image.height(); ++y)
            if (inkInRow(y, 0, image.width()) > image.width() * 3 / 4)
                borderLines.push_back(y);
        // Lines up to 3 pixels apart belong to one thick border and leave no band between them.
        // Border rows at 10, 11 and 40 give the single band 12 to 40. What lies above the first or
        // below the last border, such as the page-number header, is left out.
        for (size_t i = 1; i < borderLines.size(); ++i)
            if (borderLines[i] - borderLines[i - 1] > 3)
                bands.push_back({borderLines[i - 1] + 1, borderLines[i]});
    }
    int inkInRow(int y, int left, int right) const
    {
        int ink = 0;
        for (int x = left; x < right; ++x)
            ink += isInk(image.pixel(x, y)) ? 1 : 0;
        return ink;
    }
    int inkInColumn(int x, std::pair<int, int> band) const
    {
        int ink = 0;
        for (int y = band.first; y < band.second; ++y)
            ink += isInk(image.pixel(x, y)) ? 1 : 0;
        return ink;
    }
    bool isBorderColumn(int x, std::pair<int, int> band) const
    {
        // Ink in each pixel of the band's height makes a border. A band has at least 3 rows, so a
        // column without ink cannot pass.
        return inkInColumn(x, band) == band.second - band.first;
    }

    QImage image;
    std::vector<std::pair<int, int>> bands;
};

// Each table row: how many pixel columns hold ink of its texts. Vertical border lines run through the whole
// band and do not count.
std::vector<int> inkWidthsOfRows(const QImage& grab)
{
    const TableGrab table(grab);
    std::vector<int> widths;
    for (const auto& band : table.bands) {
        int width = 0;
        for (int x = 0; x < table.image.width(); ++x)
            if (table.inkInColumn(x, band) > 0 && !table.isBorderColumn(x, band))
                ++width;
        widths.push_back(width);
    }
    return widths;
}

// Each table row: in each of its cells from the left, the height of the ink of the cell's first text line.
std::vector<std::vector<int>> firstLineHeightsOfCells(const QImage& grab)
{
    const TableGrab table(grab);
    std::vector<std::vector<int>> rows;
    for (const auto& band : table.bands) {
        std::vector<int> cells;
        // The loop has no step of its own: the first inner loop skips a border, the second runs to
        // the next one, and the columns between them are one cell.
        for (int x = 0; x < table.image.width();) {
            while (x < table.image.width() && table.isBorderColumn(x, band))
                ++x;
            const int left = x;
            while (x < table.image.width() && !table.isBorderColumn(x, band))
                ++x;
            int top = -1;
            int bottom = -1;
            // Runs down to the first gap under the ink. With ink in rows 14 to 20, row 21 is still
            // looked at, then bottom is no longer the row above and the loop ends with a height of
            // 7. A glyph with a gap in it would end the line early.
            for (int y = band.first; y < band.second && (top < 0 || bottom == y - 1); ++y)
                if (table.inkInRow(y, left, x) > 0) {
                    top = top < 0 ? y : top;
                    bottom = y;
                }
            // Stretches without ink, such as the page margins beside the table, are not cells.
            if (top >= 0)
                cells.push_back(bottom - top + 1);
        }
        rows.push_back(cells);
    }
    return rows;
}

} // namespace

// A list printed on a real printer's page: the page-number header and body rows of bordered DejaVu 9 cells,
// previewed.
class ZRPrintViewDlgListTest : public fwktest::GuiTest {
protected:
    ZRPrintViewDlgListTest() : writer(QString::fromStdString((folder.path() / "list.pdf").string()))
    {
        // At 1200 dpi many printer dots fall on one screen pixel, so rounding while scaling down
        // could make equal texts come out in different sizes.
        writer.setResolution(1200);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        printer = zrplatform::QtDeviceContext::forPdfWriter(writer);
        printout = new printengine::ZRPrintout(printer.get());
        printout->addPrintRow(printengine::PRINT_ROW_HEADER);
        printout->addPrintItem(new printengine::ZRPageNumberPrintPrimitive(
            fwktest::dejaVu(9), printengine::PAGE_NUMBER_OF_TOTAL, dataengine::ALIGN_RIGHT, 0));
        printout->setMargins(15, 15, 15, 15);
    }
    ~ZRPrintViewDlgListTest() override
    {
        // Deletes the window, and with it the printout, while the printer context and the writer
        // that the printout works on still exist.
        delete dlg.data();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void addRow(std::initializer_list<std::wstring> texts)
    {
        printout->addPrintRow(printengine::PRINT_ROW_BODY);
        for (const std::wstring& text : texts) {
            printout->addPrintItem(
                new printengine::ZRTextPrintPrimitive(text, fwktest::dejaVu(9), dataengine::ALIGN_LEFT, 0));
            // TableGrab finds rows and cells by these borders; rows without them would not be
            // measured.
            printout->addAllBorders(0.3);
        }
    }
    // The preview's surface at a zoom, grabbed.
    QImage previewAt(const QString& zoom)
    {
        // The window is made and laid out on the first call and reused for the other zooms, so the
        // rows have to be added before that call.
        if (!dlg) {
            dlg = new ZRPrintViewDlg(printout, zrplatform::WM_APP_PREVIEW_CLOSED, true, owner.handle());
            dlg->resize(900, 1000);
            dlg->show();
            dlg->prepare();
            EXPECT_TRUE(QTest::qWaitFor([&] { return printout->isPrepared(); }, 5000));
        }
        // Chosen with the keys: the first zoom, then down to the one asked for.
        QComboBox* zoomBox = dlg->zoomCombo();
        zoomBox->setFocus();
        QTest::keyClick(zoomBox, Qt::Key_Home);
        // The index in the list is the number of steps: "100%" is second and takes one Down. An
        // unknown zoom gives -1, no step, and the check below fails.
        for (int i = 0; i < zoomBox->findText(zoom); ++i)
            QTest::keyClick(zoomBox, Qt::Key_Down);
        EXPECT_EQ(zoomBox->currentText(), zoom);
        return fwktest::grabWidget(*dlg->previewCtrl()->viewport(), grabName + "_" + zoom.chopped(1));
    }

    DispatcherReady dispatcherReady;
    Owner owner;
    // Comes before the writer, whose file lies in this folder: it is built first and destroyed
    // last of the two.
    fwktest::TemporaryFolder folder;
    QPdfWriter writer;
    std::unique_ptr<zrplatform::QtDeviceContext> printer;
    printengine::ZRPrintout* printout = nullptr;
    QPointer<ZRPrintViewDlg> dlg;
    QString grabName;
};

// The item list's rows, one font and the same texts in every row: at half and full size each row shows its
// texts at one size.
TEST_F(ZRPrintViewDlgListTest, EveryRowOfAListShowsItsTextAtOneSizeAtHalfAndFullZoom)
{
    for (int i = 0; i < 40; ++i)
        addRow({L"Person", L"p@example.org"});
    grabName = "print_preview_list_rows";
    for (const QString zoom : {"50%", "100%"}) {
        const std::vector<int> widths = inkWidthsOfRows(previewAt(zoom));
        // Keeps the comparison from passing on an empty or nearly empty result, for example when
        // no borders were recognised.
        ASSERT_GE(widths.size(), 10u) << zoom.toStdString();
        for (size_t row = 1; row < widths.size(); ++row)
            EXPECT_EQ(widths[row], widths[0]) << zoom.toStdString() << " row " << row;
    }
}

// One layout at every scale: a cell whose text runs over several lines shows it in the same size as the
// single-line cell beside it.
TEST_F(ZRPrintViewDlgListTest, MultiLineAndSingleLineCellsOfARowShowOneSize)
{
    // Makes six rows of 6, 9, 12, 15, 18 and 21 words, so the long cell breaks into different
    // numbers of lines. The letter H has no gap in its height, which firstLineHeightsOfCells()
    // relies on.
    for (int words = 6; words <= 21; words += 3) {
        std::wstring text;
        for (int i = 0; i < words; ++i)
            text += L"HHHH ";
        addRow({text, L"HHHH"});
    }
    grabName = "print_preview_multi_line_cells";
    for (const QString zoom : {"50%", "100%", "200%"}) {
        const std::vector<std::vector<int>> rows = firstLineHeightsOfCells(previewAt(zoom));
        // Fewer than the six rows are accepted, because the surface need not show the whole table
        // at 200 %.
        ASSERT_GE(rows.size(), 4u) << zoom.toStdString();
        for (size_t row = 0; row < rows.size(); ++row) {
            ASSERT_EQ(rows[row].size(), 2u) << zoom.toStdString() << " row " << row;
            // The first check compares the two cells of a row, the second compares the row with
            // the first one, so both must have one text height at a given zoom.
            EXPECT_EQ(rows[row][0], rows[row][1]) << zoom.toStdString() << " row " << row;
            EXPECT_EQ(rows[row][0], rows[0][0]) << zoom.toStdString() << " row " << row;
        }
    }
}
