/*
 * Turns the metrics of one borrowed printer context into page sizes, margins and a printable
 * rectangle. The constructor rejects a null context, switches it to MM_ANISOTROPIC and takes the
 * device's smallest left and top margins as defaults. Sizes are worked out afresh on each call, so
 * new margins count from the next query on. Millimetres become dots by truncation, while dots
 * become whole millimetres by rounding.
 */
#include "zrimex/printengine/ZRPrinter.h"

#include "common/ZRNumbers.h"
#include "platform/MulDiv.h"
#include "zrimex/printengine/ZRPrintException.h"

namespace printengine {

using namespace zrplatform;

namespace {

// The cast drops the fraction: 10 mm at 600 dpi is 236.2 dots and gives 236.
int toDots(double mm, int resolution) { return static_cast<int>(zrcommon::mmToInches(mm) * resolution); }

// Runs a measurement in MM_ANISOTROPIC and puts the caller's mapping mode back.
class MappingModeScope {
public:
    explicit MappingModeScope(DeviceContext& dc) : m_DC(dc), m_Saved(dc.setMapMode(MM_ANISOTROPIC)) {}
    // Runs on an exception as well, and nested scopes unwind inside out, so each puts back the
    // mode it found.
    ~MappingModeScope() { m_DC.setMapMode(m_Saved); }
    MappingModeScope(const MappingModeScope&) = delete;
    MappingModeScope& operator=(const MappingModeScope&) = delete;

private:
    DeviceContext& m_DC;
    int m_Saved;
};

} // namespace

ZRPrinter::ZRPrinter(DeviceContext* printerDC) : m_DC(printerDC)
{
    if (!m_DC)
        throw ZRPrintException(L"Printer context is invalid. Check your default printer configuration.");
    m_DC->setMapMode(MM_ANISOTROPIC);
    // Needs a non-zero resolution on both axes, or construction fails here. The right and bottom
    // margins keep their 10 mm.
    const auto smallest = getMinimumDeviceMarginsMM();
    m_LeftMargin = smallest.first;
    m_TopMargin = smallest.second;
}

// The context is the caller's: nothing to release.
ZRPrinter::~ZRPrinter() = default;

DeviceContext& ZRPrinter::attached() const
{
    if (!m_DC)
        throw ZRPrintException(L"No printer context available.");
    return *m_DC;
}

DeviceContext& ZRPrinter::getContext() { return *m_DC; }

int ZRPrinter::caps(int index) const { return attached().getDeviceCaps(index); }

void ZRPrinter::setMargins(double left, double top, double right, double bottom)
{
    m_LeftMargin = left;
    m_TopMargin = top;
    m_RightMargin = right;
    m_BottomMargin = bottom;
}

SIZE ZRPrinter::getPageSizeInLogicalUnits() const
{
    DeviceContext& dc = attached();
    // The size goes through the context's current mapping, so the answer depends on the mapping in
    // force.
    const POINT size = dc.dpToLp(POINT{caps(PHYSICALWIDTH), caps(PHYSICALHEIGHT)});
    return SIZE{size.x, size.y};
}

double ZRPrinter::getPageWidthInches() const
{
    const int resolution = caps(LOGPIXELSX);
    if (resolution == 0)
        throw ZRPrintException(L"Cannot evaluate page width in inches.");
    return static_cast<double>(caps(PHYSICALWIDTH)) / resolution;
}

double ZRPrinter::getPageHeightInches() const
{
    const int resolution = caps(LOGPIXELSY);
    if (resolution == 0)
        throw ZRPrintException(L"Cannot evaluate page height in inches.");
    return static_cast<double>(caps(PHYSICALHEIGHT)) / resolution;
}

// An inch is 254 tenths of a millimetre, so 4960 dots at 600 dpi give 2100 tenths, which is 210
// mm; 2095 tenths would round up to 210 as well.
int ZRPrinter::wholeMillimetres(int dots, int resolution) const
{
    // Tenths of a millimetre, rounded by mulDiv; a resolution of 0 gives -1 there and so a page of 0 mm.
    const int tenths = mulDiv(dots, 254, resolution);
    if (tenths < 0)
        return 0;
    return tenths / 10 + (tenths % 10 >= 5 ? 1 : 0);
}

int ZRPrinter::getPageWidthMM() const
{
    MappingModeScope mapping(attached());
    return wholeMillimetres(caps(PHYSICALWIDTH), caps(LOGPIXELSX));
}

int ZRPrinter::getPageHeightMM() const
{
    MappingModeScope mapping(attached());
    return wholeMillimetres(caps(PHYSICALHEIGHT), caps(LOGPIXELSY));
}

RECT ZRPrinter::getPrintableRectInLogicalUnits() const
{
    MappingModeScope mapping(attached());
    const double w = getPageWidthMM();
    const double h = getPageHeightMM();
    const int dpiX = caps(LOGPIXELSX);
    const int dpiY = caps(LOGPIXELSY);
    // Right and bottom are taken from the page size in whole millimetres: 210 mm less a margin of
    // 10 at 600 dpi ends at dot 4724.
    return RECT{toDots(m_LeftMargin, dpiX), toDots(m_TopMargin, dpiY), toDots(w - m_RightMargin, dpiX),
                toDots(h - m_BottomMargin, dpiY)};
}

POINT ZRPrinter::getTopLeftMarginInLogicalUnits() const
{
    return POINT{toDots(m_LeftMargin, caps(LOGPIXELSX)), toDots(m_TopMargin, caps(LOGPIXELSY))};
}

SIZE ZRPrinter::mmsToLogicalUnits(double xMM, double yMM) const
{
    if (!m_DC)
        throw ZRPrintException(L"No printer context available");
    return SIZE{toDots(xMM, caps(LOGPIXELSX)), toDots(yMM, caps(LOGPIXELSY))};
}

std::pair<double, double> ZRPrinter::getMinimumDeviceMarginsMM() const
{
    // Reads the pointer itself so that a missing context and a zero resolution end in the same
    // exception, before the divisions below.
    const int dpiX = m_DC ? m_DC->getDeviceCaps(LOGPIXELSX) : 0;
    const int dpiY = m_DC ? m_DC->getDeviceCaps(LOGPIXELSY) : 0;
    if (dpiX == 0 || dpiY == 0)
        throw ZRPrintException(L"Cannot calculate phisical margins - invalid resolution.");
    return {zrcommon::inchesToMm(static_cast<double>(m_DC->getDeviceCaps(PHYSICALOFFSETX)) / dpiX),
            zrcommon::inchesToMm(static_cast<double>(m_DC->getDeviceCaps(PHYSICALOFFSETY)) / dpiY)};
}

} // namespace printengine
