// The layout of text cells on a real printer's context, which keeps what each font measures, against the
// same layout measured afresh for every question as the context used to: the same fragments, lines and page
// breaks for every kind of text.
#include "zrimex/printengine/ZRPrintout.h"
#include "zrimex/printengine/ZRTextPrintPrimitive.h"

#include "PrintTestSupport.h"

#include "platform/qt/LogFontConversion.h"
#include "platform/qt/QtDeviceContext.h"
#include "tests/support/GuiTestApp.h"
#include "tests/support/TemporaryFolder.h"

#include <QFontMetricsF>
#include <QPageSize>
#include <QPdfWriter>

#include <gtest/gtest.h>

#include <cmath>

using namespace printengine;
using fwktest::dejaVu;

namespace {

int ceilToInt(qreal value) { return static_cast<int>(std::ceil(value - 1e-6)); }

QString toQString(std::wstring_view text)
{
    return QString::fromWCharArray(text.data(), static_cast<qsizetype>(text.size()));
}

// A printer's context that measures every text, character and metric afresh with the selected font.
class FreshlyMeasuringPrinter : public zrplatform::DeviceContext {
public:
    // Only references are kept, so the writer and the other context must outlive this one.
    // Resolution and page size come from that other context, so that a difference in the layout
    // points to the measuring.
    FreshlyMeasuringPrinter(QPdfWriter& writer, zrplatform::DeviceContext& geometry)
        : m_Writer(writer), m_Geometry(geometry)
    {
    }

    int getDeviceCaps(int index) const override { return m_Geometry.getDeviceCaps(index); }
    zrplatform::TEXTMETRICW getTextMetrics() const override
    {
        const QFontMetricsF metrics = fresh();
        zrplatform::TEXTMETRICW result;
        result.tmAscent = ceilToInt(metrics.ascent());
        result.tmDescent = ceilToInt(metrics.descent());
        // Adding the two rounded parts can give more than rounding their sum: 9.2 and 2.3 make 10
        // + 3 = 13, where 11.5 would make 12.
        result.tmHeight = result.tmAscent + result.tmDescent;
        result.tmExternalLeading = std::max(0, static_cast<int>(std::lround(metrics.leading())));
        // The minimum of 1 keeps the default tab distance in getTabbedTextExtent() above zero.
        result.tmAveCharWidth = std::max(1, static_cast<int>(std::lround(metrics.averageCharWidth())));
        return result;
    }
    zrplatform::SIZE getTextExtent(std::wstring_view text) const override
    {
        return {ceilToInt(fresh().horizontalAdvance(toQString(text))), getTextMetrics().tmHeight};
    }
    zrplatform::SIZE getTabbedTextExtent(std::wstring_view text, int tabDistance) const override
    {
        const int distance = tabDistance > 0 ? tabDistance : 8 * getTextMetrics().tmAveCharWidth;
        const QSizeF size = fresh().size(Qt::TextSingleLine | Qt::TextExpandTabs, toQString(text), distance);
        return {ceilToInt(size.width()), getTextMetrics().tmHeight};
    }
    void getCharWidths(wchar_t first, wchar_t last, int* widths) const override
    {
        // Each character is measured as a text of its own, so kerning between neighbours is not
        // included and the rounded widths can add up to more than getTextExtent() gives for the
        // whole text.
        for (wchar_t c = first; c <= last; ++c)
            *widths++ = getTextExtent(std::wstring_view(&c, 1)).cx;
    }
    // layoutOn() prepares a printout but never prints it, so drawing does nothing here and
    // starting a document reports failure.
    int drawText(std::wstring_view, zrplatform::RECT&, unsigned) override { return 0; }
    void drawLine(zrplatform::POINT, zrplatform::POINT) override {}
    void fillRect(const zrplatform::RECT&, zrplatform::COLORREF) override {}
    bool intersectClipRect(const zrplatform::RECT&) override { return true; }
    bool startDoc(const std::wstring&) override { return false; }
    bool startPage() override { return false; }
    bool endPage() override { return false; }
    bool endDoc() override { return false; }

private:
    // Builds the font and its metrics anew for each question, so nothing measured under an earlier
    // selected font can linger. The writer is passed along so that Qt measures at its resolution.
    QFontMetricsF fresh() const
    {
        return QFontMetricsF(zrplatform::toQFont(selectedLogFont(), &m_Writer), &m_Writer);
    }

    QPdfWriter& m_Writer;
    zrplatform::DeviceContext& m_Geometry;
};

// Gives the test read access to the fragments the base class lays out. Unlike the shared
// InspectableText it takes any font and alignment.
class LaidOutText : public ZRTextPrintPrimitive {
public:
    LaidOutText(const std::wstring& text, const zrplatform::LOGFONTW& font, dataengine::AlignEnum align, double ratio)
        : ZRTextPrintPrimitive(text, font, align, ratio)
    {
    }
    const std::vector<TextRectStruct>& laidOut() const { return fragments; }
};

std::wstring words(int count)
{
    // The list mixes letter pairs that fonts kern, candidates for ligatures, accents, Greek and
    // hyphens, where the width of a text can differ from the sum of its characters. The blank
    // ending each word leaves a place to wrap.
    static const std::wstring some[] = {L"Wavy ",  L"AVATAR ", L"Tea, ",  L"fifty-five ", L"office ",
                                        L"Ünï ",   L"cödé ",   L"Ωμέγα ", L"To-day ",     L"lily "};
    std::wstring text;
    for (int i = 0; i < count; ++i)
        text += some[i % 10];
    return text;
}

// The texts and the fonts they are set in; the cells take turns in four fonts.
const std::vector<std::wstring>& texts()
{
    // Adjacent literals without a comma join into one, so the two long words further down are a
    // single text and the list holds 12 texts.
    static const std::vector<std::wstring> all = {
        L"",
        L"Person 1234",
        L"p1234@example.org",
        words(9),
        words(60),                                                    // runs over many lines
        L"Antidisestablishmentarianismsupercalifragilisticexpialidocious" // one word wider than its column
        L"Pneumonoultramicroscopicsilicovolcanoconiosis",
        L"First line\r\nSecond line\r\n\r\nAfter a blank line\nand a bare line feed",
        L"Tab\tstops\tin\ta\tline\tthat\twraps\tat\tits\tend\tand\tgoes\ton",
        L"Trailing blanks     ",
        L"   Leading blanks and   several   between",
        words(400),                                                   // longer than a page
        std::wstring(300, L'W'),                                      // one character at a time
    };
    return all;
}

std::vector<zrplatform::LOGFONTW> fonts()
{
    return {dejaVu(9), dejaVu(12, 700), dejaVu(10), dejaVu(20)};
}

// Every fragment of every cell, in order.
std::vector<TextRectStruct> layoutOn(zrplatform::DeviceContext& dc)
{
    // The cells are created here but not deleted here, and their fragments are copied out by value
    // while the printout is still in scope.
    ZRPrintout printout(&dc);
    std::vector<const LaidOutText*> cells;
    const dataengine::AlignEnum aligns[] = {dataengine::ALIGN_LEFT, dataengine::ALIGN_RIGHT, dataengine::ALIGN_CENTER};
    const std::vector<zrplatform::LOGFONTW> faces = fonts();
    int turn = 0;
    for (const double ratio : {0.0, 0.15}) {
        for (const std::wstring& text : texts()) {
            printout.addPrintRow(PRINT_ROW_BODY);
            // A narrow and a wide column: ratios 0.15 and 0.85, or two halves.
            for (const double share : {ratio, 1.0 - ratio}) {
                // The font follows turn % 4 and the alignment turn % 3, so the pairing repeats
                // after 12 cells. The second ratio starts at turn 24, a multiple of 12, so a text
                // meets the same fonts and alignments at both ratios and only the column widths
                // change.
                auto* cell = new LaidOutText(text, faces[turn % faces.size()], aligns[turn % 3], share);
                ++turn;
                printout.addPrintItem(cell);
                printout.addAllBorders(0.3);
                cells.push_back(cell);
            }
        }
    }
    printout.setMargins(20, 10, 10, 10);
    printout.preapre(false);
    std::vector<TextRectStruct> all;
    for (const LaidOutText* cell : cells)
        all.insert(all.end(), cell->laidOut().begin(), cell->laidOut().end());
    return all;
}

} // namespace

TEST(MeasuredLayoutTest, KeptMeasuresLayTextsOutAsMeasuringAfreshDoes)
{
    fwktest::guiTestApp();
    fwktest::TemporaryFolder folder;
    // Sizes are rounded to whole dots, so a coarse and a fine resolution put line and page breaks
    // to the test under different rounding.
    for (const int dpi : {300, 1200}) {
        QPdfWriter writer(QString::fromStdString((folder.path() / "layout.pdf").string()));
        writer.setResolution(dpi);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        const auto kept = zrplatform::QtDeviceContext::forPdfWriter(writer);
        FreshlyMeasuringPrinter fresh(writer, *kept);
        const std::vector<TextRectStruct> expected = layoutOn(fresh);
        const std::vector<TextRectStruct> actual = layoutOn(*kept);
        // Equal counts are required before the loop below may index both lists with the same i.
        ASSERT_EQ(actual.size(), expected.size()) << dpi << " dpi";
        // Tops keep growing from page to page instead of starting again, so a last fragment more
        // than three sheet heights down proves that page breaks took part in the comparison.
        ASSERT_GT(expected.back().rect.top, 3 * kept->getDeviceCaps(zrplatform::PHYSICALHEIGHT)) << "several pages";
        for (size_t i = 0; i < expected.size(); ++i) {
            EXPECT_EQ(actual[i].text, expected[i].text) << dpi << " dpi, fragment " << i;
            EXPECT_EQ(actual[i].rect, expected[i].rect) << dpi << " dpi, fragment " << i;
        }
    }
}
