/*
 * Converts a colour between three byte channels, the packed COLORREF that the platform draws with,
 * and an XML element's three integer attributes; fromXML reads back what toXML writes.
 */
#include "dataengine/Color.h"

#include "dataengine/ValueParsing.h"

#include <tinyxml.h>

namespace dataengine {

// Red sits in the lowest byte: 0x00336699 gives red 0x99, green 0x66 and blue 0x33.
Color::Color(zrplatform::COLORREF colour)
    : red(static_cast<std::uint8_t>(colour & 0xFF)), blue(static_cast<std::uint8_t>((colour >> 16) & 0xFF)),
      green(static_cast<std::uint8_t>((colour >> 8) & 0xFF))
{
}

zrplatform::COLORREF Color::toCOLORREF() const
{
    return zrplatform::RGB(red, green, blue);
}

bool Color::operator==(const Color& other) const
{
    return red == other.red && green == other.green && blue == other.blue;
}

TiXmlElement Color::toXML(const std::string& elementName) const
{
    TiXmlElement element(elementName.c_str());
    element.SetAttribute("red", red);
    element.SetAttribute("green", green);
    element.SetAttribute("blue", blue);
    return element;
}

bool Color::fromXML(const TiXmlElement* element)
{
    if (!element)
        return false;
    // Only the low byte of each number is kept, so 300 is stored as 44.
    for (auto [name, member] : {std::pair{"red", &red}, std::pair{"green", &green}, std::pair{"blue", &blue}}) {
        int value = 0;
        if (!readIntAttribute(element, name, value))
            return false;
        *member = static_cast<std::uint8_t>(value & 0xFF);
    }
    return true;
}

} // namespace dataengine
