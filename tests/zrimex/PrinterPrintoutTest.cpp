/*
 * Prints one printout through two Qt devices, a QPrinter with unprintable edges and a PDF writer
 * without them, and compares where the words land on the sheet. printOn() lays out and prints the
 * document, pdfWords() reads a finished file back as words with positions, and the test compares
 * the two lists index by index. Both devices share resolution and page size, so that a shift
 * between the files points to the edges.
 */
#include "zrimex/printengine/ZRPageNumberPrintPrimitive.h"
#include "zrimex/printengine/ZRPrintout.h"

#include "PrintTestSupport.h"

#include "platform/qt/QtDeviceContext.h"
#include "tests/support/GuiTestApp.h"
#include "tests/support/PdfText.h"
#include "tests/support/TemporaryFolder.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace printengine;
using fwktest::dejaVu;

namespace {

// A word of a PDF with its box's top-left corner in points, as pdftotext -bbox reads it.
struct PdfWord {
    int page;
    QString text;
    double left;
    double top;
};

// Gives an empty list when the tool cannot be started, runs for more than a minute or fails. Two
// empty lists have equal sizes, so the test also needs its check that words were found at all.
std::vector<PdfWord> pdfWords(const std::string& path)
{
    QProcess pdftotext;
    pdftotext.start("pdftotext", {"-bbox", QString::fromStdString(path), "-"});
    std::vector<PdfWord> words;
    if (!pdftotext.waitForFinished(60000) || pdftotext.exitCode() != 0)
        return words;
    // Matching goes line by line, so a word and its tags must stand on one line. The groups are
    // left, top and the word as it stands in the markup, with entities left undecoded.
    static const QRegularExpression word(R"re(<word xMin="([\d.]+)" yMin="([\d.]+)"[^>]*>([^<]*)</word>)re");
    // The first page tag raises this to 1, so pages count from 1.
    int page = 0;
    for (const QString& line : QString::fromUtf8(pdftotext.readAllStandardOutput()).split('\n')) {
        if (line.contains("<page "))
            ++page;
        const QRegularExpressionMatch match = word.match(line);
        if (match.hasMatch())
            words.push_back({page, match.captured(3), match.captured(1).toDouble(), match.captured(2).toDouble()});
    }
    return words;
}

// The same printout, 15 mm from every edge of the sheet, on whichever device.
int printOn(zrplatform::DeviceContext& dc)
{
    ZRPrintout printout(&dc);
    printout.addPrintRow(PRINT_ROW_HEADER);
    printout.addPrintItem(new ZRTextPrintPrimitive(L"Cellar", dejaVu(12), dataengine::ALIGN_LEFT, 0));
    printout.addPrintItem(new ZRPageNumberPrintPrimitive(dejaVu(12), PAGE_NUMBER_OF_TOTAL, dataengine::ALIGN_RIGHT, 0));
    printout.addAllBorders(0.5);
    // Ninety rows run past the first page, which the test asserts, so positions after a page break
    // are compared as well.
    for (int i = 1; i <= 90; ++i) {
        printout.addPrintRow(PRINT_ROW_BODY);
        printout.addPrintItem(new ZRTextPrintPrimitive(L"Bottle " + std::to_wstring(i), dejaVu(11), dataengine::ALIGN_LEFT, 0));
        printout.addAllBorders(0.3);
    }
    printout.setMargins(15, 15, 15, 15);
    printout.preapre(true);
    printout.print();
    return printout.getTotalPagesCount();
}

} // namespace

// A printer's unprintable edge moves nothing on the sheet: the printout prints through QPrinter (as PDF, the
// one printer every machine has) where it prints through a PDF writer without such an edge.
TEST(PrinterPrintoutTest, APrinterWithAnUnprintableEdgePrintsWhereAnEdgelessDeviceDoes)
{
    fwktest::guiTestApp();
    fwktest::TemporaryFolder folder;
    const std::string printerPath = (folder.path() / "printer.pdf").string();
    const std::string writerPath = (folder.path() / "writer.pdf").string();

    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(printerPath));
    printer.setResolution(300);
    printer.setPageSize(QPageSize(QPageSize::A4));
    // The four edges differ, so mixing up two sides would shift the words. All are narrower than
    // the printout's 15 mm margins, so its content stays clear of the unprintable strip.
    printer.setPageMargins(QMarginsF(10, 12, 8, 9), QPageLayout::Millimeter);
    auto printerDC = zrplatform::QtDeviceContext::forPrinter(printer);
    // Guards the premise: without an offset the two devices would be alike and the comparison
    // would prove nothing.
    ASSERT_GT(printerDC->geometry().offsetX, 0);
    const int printerPages = printOn(*printerDC);

    QPdfWriter writer(QString::fromStdString(writerPath));
    writer.setResolution(300);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    auto writerDC = zrplatform::QtDeviceContext::forPdfWriter(writer);
    const int writerPages = printOn(*writerDC);

    ASSERT_GE(printerPages, 2);
    EXPECT_EQ(printerPages, writerPages);
    // Holds the engine's own page count against the pages really in the file.
    EXPECT_EQ(fwktest::pdfText(printerPath).count(QChar('\f')), printerPages);
    const std::vector<PdfWord> printed = pdfWords(printerPath);
    const std::vector<PdfWord> written = pdfWords(writerPath);
    ASSERT_EQ(printed.size(), written.size());
    for (size_t i = 0; i < printed.size(); ++i) {
        EXPECT_EQ(printed[i].page, written[i].page);
        EXPECT_EQ(printed[i].text, written[i].text);
        // Half a point is about two dots at 300 dpi (0.5 / 72 * 300), which leaves room for
        // rounding but is far below the left edge of 10 mm, about 28 points.
        EXPECT_NEAR(printed[i].left, written[i].left, 0.5) << printed[i].text.toStdString();
        EXPECT_NEAR(printed[i].top, written[i].top, 0.5) << printed[i].text.toStdString();
    }
    // The header's first word stands just inside the 15 mm margin (42.5 points).
    ASSERT_FALSE(printed.empty());
    EXPECT_EQ(printed.front().text, "Cellar");
    EXPECT_GT(printed.front().left, 42.5);
    EXPECT_LT(printed.front().left, 50.0);
    EXPECT_GT(printed.front().top, 42.5);
    EXPECT_LT(printed.front().top, 50.0);
}
