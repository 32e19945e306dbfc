/*
 * Runs the print engine against Qt's own output: a PDF that is read back as text, a PDF that
 * cannot be opened, a font record turned into a QFont, and a preview painted onto an image. The
 * tests that build a printout add rows and cells first, then call preapre(), and only after that
 * ask for page counts, printing or a preview. Where the writer's resolution, page size and margins
 * matter, they are set before the device context is made from it.
 */
#include "zrimex/printengine/ZRPageNumberPrintPrimitive.h"
#include "zrimex/printengine/ZRPrintException.h"
#include "zrimex/printengine/ZRPrintout.h"

#include "PrintTestSupport.h"

#include "platform/qt/LogFontConversion.h"
#include "platform/qt/QtDeviceContext.h"
#include "tests/support/GuiTestApp.h"
#include "tests/support/PdfText.h"
#include "tests/support/TemporaryFolder.h"

#include <QImage>
#include <QPainter>
#include <QPageSize>
#include <QPdfWriter>

#include <gtest/gtest.h>

using namespace printengine;
using fwktest::dejaVu;

TEST(PdfPrintoutTest, PrintoutRendersItsPagesWithHeadersFootersAndLiteralText)
{
    fwktest::guiTestApp();
    fwktest::TemporaryFolder folder;
    const std::string path = (folder.path() / "printout.pdf").string();
    QPdfWriter writer(QString::fromStdString(path));
    writer.setResolution(300);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    auto dc = zrplatform::QtDeviceContext::forPdfWriter(writer);

    ZRPrintout printout(dc.get());
    // The header and footer rows are added once, yet their texts are expected on every page of the
    // file.
    printout.addPrintRow(PRINT_ROW_HEADER);
    printout.addPrintItem(new ZRTextPrintPrimitive(L"Inventory of the cellar", dejaVu(14, 700), dataengine::ALIGN_CENTER, 0));
    printout.addPrintRow(PRINT_ROW_FOOTER);
    printout.addPrintItem(new ZRPageNumberPrintPrimitive(dejaVu(9), PAGE_NUMBER_OF_TOTAL, dataengine::ALIGN_RIGHT, 0));
    for (int i = 1; i <= 120; ++i) {
        printout.addPrintRow(PRINT_ROW_BODY);
        printout.addPrintItem(new ZRTextPrintPrimitive(L"Item " + std::to_wstring(i), dejaVu(10), dataengine::ALIGN_LEFT, 0.3));
        printout.addAllBorders(0.2);
        // The ampersand has to come out as itself; Windows-style text drawing otherwise takes it
        // as a mark to underline the next letter.
        printout.addPrintItem(new ZRTextPrintPrimitive(L"Fish & Chips, portion " + std::to_wstring(i),
                                                       dejaVu(10), dataengine::ALIGN_LEFT, 0.7));
        printout.addAllBorders(0.2);
    }
    printout.setMargins(15, 15, 15, 15);
    printout.preapre(true);
    const int pages = printout.getTotalPagesCount();
    // With a single page, the repetition of header and footer would go untested.
    ASSERT_GE(pages, 2);
    printout.print();

    const QString text = fwktest::pdfText(path);
    ASSERT_FALSE(text.isEmpty()) << "pdftotext read nothing from " << path;
    // pdftotext ends every page with a form feed.
    EXPECT_EQ(text.count(QChar('\f')), pages);
    EXPECT_EQ(text.count("Inventory of the cellar"), pages);
    for (int page = 1; page <= pages; ++page)
        EXPECT_TRUE(text.contains(QString("%1/%2").arg(page).arg(pages))) << "page " << page;
    for (int i = 1; i <= 120; ++i) {
        // The line break makes the match exact: without it "Item 1" would also be found in "Item
        // 10" or "Item 100", and a missing row could go unnoticed.
        EXPECT_TRUE(text.contains(QString("Item %1\n").arg(i))) << "item " << i;
        EXPECT_TRUE(text.contains(QString("Fish & Chips, portion %1\n").arg(i))) << "item " << i;
    }
}

TEST(PdfPrintoutTest, UnwritablePdfIsAPrintError)
{
    fwktest::guiTestApp();
    // The folder does not exist, so the file cannot be opened. Adding cells and preapre() must
    // still succeed, because only print() stands inside the expectation.
    QPdfWriter writer(QString("/nonexistent-folder/printout.pdf"));
    auto dc = zrplatform::QtDeviceContext::forPdfWriter(writer);
    ZRPrintout printout(dc.get());
    printout.addPrintRow(PRINT_ROW_BODY);
    printout.addPrintItem(new ZRTextPrintPrimitive(L"text", dataengine::ALIGN_LEFT, 0));
    printout.preapre(true);
    EXPECT_THROW(printout.print(), ZRPrintException);
}

TEST(LogFontConversionTest, RecordBecomesTheSameQtFont)
{
    fwktest::guiTestApp();
    zrplatform::LOGFONTW font = dejaVu(0, 700);
    // A negative height means the character height in device units, so -40 has to become a pixel
    // size of 40.
    font.lfHeight = -40;
    font.lfItalic = 1;
    font.lfUnderline = 1;
    QImage image(10, 10, QImage::Format_RGB32);
    const QFont qfont = zrplatform::toQFont(font, &image);
    EXPECT_EQ(qfont.family(), "DejaVu Sans");
    EXPECT_EQ(qfont.pixelSize(), 40);
    EXPECT_EQ(qfont.weight(), QFont::Bold);
    EXPECT_TRUE(qfont.italic());
    EXPECT_TRUE(qfont.underline());
    EXPECT_FALSE(qfont.strikeOut());
}

TEST(QtPreviewTest, PreviewPaintsTheCurrentPageScaledOntoAWindowPainter)
{
    fwktest::guiTestApp();
    fwktest::TemporaryFolder folder;
    // This writer only supplies the printer's measures for the layout; print() is never called on
    // the printout.
    QPdfWriter writer(QString::fromStdString((folder.path() / "unused.pdf").string()));
    writer.setResolution(300);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    auto printerDC = zrplatform::QtDeviceContext::forPdfWriter(writer);
    ZRPrintout printout(printerDC.get());
    for (int i = 1; i <= 80; ++i) {
        printout.addPrintRow(PRINT_ROW_BODY);
        printout.addPrintItem(new ZRTextPrintPrimitive(L"Row " + std::to_wstring(i), dejaVu(12), dataengine::ALIGN_LEFT, 0));
        printout.addAllBorders(0.3);
    }
    printout.setMargins(15, 15, 15, 15);
    printout.preapre(false);
    ASSERT_GE(printout.getTotalPagesCount(), 2);
    printout.setCurrentPage(2);

    QImage window(900, 1200, QImage::Format_RGB32);
    window.fill(Qt::darkGray);
    {
        // The inner scope ends the screen context before its painter, and the painter before the
        // image is saved and its pixels are read.
        QPainter painter(&window);
        auto screen = zrplatform::QtDeviceContext::forPainter(painter);
        printout.preparePreviewDC(*screen);
        printout.preview(*screen);
    }
    fwktest::saveGrab(window, "preview_page2");
    // The page is white where it shows and the grey window stays around it; text and borders are dark.
    EXPECT_EQ(window.pixelColor(5, 5), QColor(Qt::white));
    // Shown whole and in proportion, an A4 page 1200 high is about 848 wide (1200 * 210 / 297), so
    // x = 895 lies beside it.
    EXPECT_EQ(window.pixelColor(895, 1195), QColor(Qt::darkGray));
    // Qt's dark grey has a lightness of 128, so the limit of 80 leaves the window's background out
    // and counts only text and borders.
    int dark = 0;
    for (int y = 0; y < window.height(); ++y)
        for (int x = 0; x < window.width(); ++x)
            dark += window.pixelColor(x, y).lightness() < 80 ? 1 : 0;
    EXPECT_GT(dark, 1000);
}
