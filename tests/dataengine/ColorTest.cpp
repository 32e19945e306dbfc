#include <gtest/gtest.h>

#include "dataengine/Color.h"

#include <tinyxml.h>

using namespace dataengine;

namespace {

TEST(Color, ColorrefBytesAreRedGreenBlueAndRoundTripThroughXml)
{
    const Color color(0x336699u);
    EXPECT_EQ(color.red, 153);
    EXPECT_EQ(color.green, 102);
    EXPECT_EQ(color.blue, 51);
    EXPECT_EQ(color.toCOLORREF(), 0x336699u);

    const TiXmlElement element = color.toXML("c");
    TiXmlPrinter printer;
    printer.SetStreamPrinting();
    element.Accept(&printer);
    EXPECT_EQ(std::string(printer.CStr()), "<c red=\"153\" green=\"102\" blue=\"51\" />");

    Color read;
    EXPECT_TRUE(read.fromXML(&element));
    EXPECT_EQ(read, color);
}

TEST(Color, ReadingStopsAtTheFirstMissingAttributeKeepingWhatItRead)
{
    TiXmlElement element("c");
    element.SetAttribute("red", 10);
    element.SetAttribute("blue", 30);
    Color color;
    EXPECT_FALSE(color.fromXML(&element));
    EXPECT_EQ(color.red, 10);
    EXPECT_EQ(color.green, 255);
    EXPECT_EQ(color.blue, 255);
}

TEST(Color, EachComponentTakesTheLowEightBits)
{
    TiXmlElement element("c");
    element.SetAttribute("red", 256 + 7);
    element.SetAttribute("green", -1);
    element.SetAttribute("blue", 0);
    Color color;
    EXPECT_TRUE(color.fromXML(&element));
    EXPECT_EQ(color, Color(zrplatform::RGB(7, 255, 0)));
}

} // namespace
