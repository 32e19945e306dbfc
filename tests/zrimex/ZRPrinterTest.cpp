/*
 * Checks how the printer wrapper turns the dots and resolution that a device reports into
 * millimetres, margins and printable rectangles. The tests build a fake device with chosen
 * numbers, hand its address to the wrapper and compare the answers with values worked out by hand.
 * Errors are matched by their full message.
 */
#include "zrimex/printengine/ZRPrintException.h"
#include "zrimex/printengine/ZRPrinter.h"

#include "tests/zrimex/FixedMetricsDevice.h"
#include "tests/zrimex/PrintTestSupport.h"

#include <gtest/gtest.h>

#include <functional>

using namespace printengine;
using fwktest::FixedMetricsDevice;
using fwktest::messageOf;

namespace {

} // namespace

TEST(ZRPrinterTest, A4At600DpiMeasuresInWholeMillimetres)
{
    // 4960 dots at 600 dpi are 209.97 mm and 7016 are 297.01 mm, hence 210 and 297.
    FixedMetricsDevice dc(4960, 7016, 600);
    ZRPrinter printer(&dc);
    EXPECT_EQ(printer.getPageWidthMM(), 210);
    EXPECT_EQ(printer.getPageHeightMM(), 297);
    EXPECT_DOUBLE_EQ(printer.getPageWidthInches(), 4960.0 / 600);
    // Without an unprintable border the default left and top margins are 0; right and bottom are 10 mm.
    EXPECT_EQ(printer.getMinimumDeviceMarginsMM(), std::make_pair(0.0, 0.0));
    // 200 mm and 287 mm are 4724.4 and 6779.5 dots; the expected corners drop the fraction.
    EXPECT_EQ(printer.getPrintableRectInLogicalUnits(), (zrplatform::RECT{0, 0, 4724, 6779}));
    printer.setMargins(0, 0, 0, 0);
    // Right and bottom come from the page rounded to whole millimetres.
    EXPECT_EQ(printer.getPrintableRectInLogicalUnits(), (zrplatform::RECT{0, 0, 4960, 7015}));
    EXPECT_EQ(printer.mmsToLogicalUnits(0.0, 0.3).cy, 7);
}

TEST(ZRPrinterTest, UnprintableBorderBecomesTheDefaultLeftAndTopMargin)
{
    FixedMetricsDevice dc(4960, 7016, 600, 120, 60);
    ZRPrinter printer(&dc);
    EXPECT_DOUBLE_EQ(printer.getMinimumDeviceMarginsMM().first, 120.0 / 600 * 25.4);
    EXPECT_DOUBLE_EQ(printer.getMinimumDeviceMarginsMM().second, 60.0 / 600 * 25.4);
    // The margins are held as 5.08 and 2.54 mm and must come back as exactly 120 and 60 dots.
    EXPECT_EQ(printer.getTopLeftMarginInLogicalUnits(), (zrplatform::POINT{120, 60}));
}

TEST(ZRPrinterTest, MissingContextAndResolutionAreErrors)
{
    EXPECT_EQ(messageOf([] { ZRPrinter printer(nullptr); }),
              L"Printer context is invalid. Check your default printer configuration.");
    FixedMetricsDevice noResolution(1000, 1000, 0);
    EXPECT_EQ(messageOf([&] { ZRPrinter printer(&noResolution); }),
              L"Cannot calculate phisical margins - invalid resolution.");
}

TEST(ZRPrinterTest, MeasuringKeepsTheCallersMappingMode)
{
    FixedMetricsDevice dc;
    ZRPrinter printer(&dc);
    // Set after construction, so a change seen below can only come from the measuring call.
    dc.setMapMode(zrplatform::MM_TEXT);
    printer.getPrintableRectInLogicalUnits();
    EXPECT_EQ(dc.getMapMode(), zrplatform::MM_TEXT);
}
