/*
 * Checks how a Color converts to and from a packed COLORREF and an XML element, including elements
 * it must refuse. One value, 0x336699, serves both round trips, so the component numbers can be
 * compared between tests.
 */
#include "dataengine/Color.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

using dataengine::Color;

namespace {

TEST(ColorTest, FromAndToCOLORREF)
{
    const Color white;
    EXPECT_EQ(0xFFFFFFu, white.toCOLORREF());
    // Red is the low byte: 0x99 gives 153, then 0x66 gives 102 and 0x33 gives 51.
    const Color colour(0x336699u);
    EXPECT_EQ(153, colour.red);
    EXPECT_EQ(102, colour.green);
    EXPECT_EQ(51, colour.blue);
    EXPECT_EQ(0x336699u, colour.toCOLORREF());
    EXPECT_EQ(Color(0x00FF0000u).blue, 255);
}

TEST(ColorTest, XMLFormReadsBack)
{
    const TiXmlElement element = Color(0x336699u).toXML("background");
    TiXmlPrinter printer;
    printer.SetStreamPrinting();
    element.Accept(&printer);
    EXPECT_EQ("<background red=\"153\" green=\"102\" blue=\"51\" />", std::string(printer.CStr()));
    Color read;
    ASSERT_TRUE(read.fromXML(&element));
    EXPECT_TRUE(read == Color(0x336699u));
}

TEST(ColorTest, ReadingStopsAtTheFirstMissingAttribute)
{
    TiXmlElement element("c");
    element.SetAttribute("red", 258);
    element.SetAttribute("blue", 7);
    // A new Color is white, so 255 marks a component that was not assigned.
    Color colour;
    EXPECT_FALSE(colour.fromXML(&element));
    EXPECT_EQ(2, colour.red) << "the low 8 bits, kept";
    EXPECT_EQ(255, colour.green);
    EXPECT_EQ(255, colour.blue);
    element.SetAttribute("green", "x");
    EXPECT_FALSE(colour.fromXML(&element));
    EXPECT_FALSE(colour.fromXML(nullptr));
}

} // namespace
