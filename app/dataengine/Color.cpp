#include "dataengine/Color.h"

#include <tinyxml.h>

namespace dataengine {

Color::Color(zrplatform::COLORREF color)
    : red(static_cast<std::uint8_t>(color & 0xFF)), blue(static_cast<std::uint8_t>((color >> 16) & 0xFF)),
      green(static_cast<std::uint8_t>((color >> 8) & 0xFF))
{
}

zrplatform::COLORREF Color::toCOLORREF() const { return zrplatform::RGB(red, green, blue); }

bool Color::operator==(const Color& other) const
{
    return red == other.red && green == other.green && blue == other.blue;
}

TiXmlElement Color::toXML(const std::string& elementName) const
{
    TiXmlElement element(elementName);
    element.SetAttribute("red", red);
    element.SetAttribute("green", green);
    element.SetAttribute("blue", blue);
    return element;
}

bool Color::fromXML(const TiXmlElement& element)
{
    for (auto [name, component] : {std::pair{"red", &red}, std::pair{"green", &green}, std::pair{"blue", &blue}}) {
        int value = 0;
        if (element.QueryIntAttribute(name, &value) != TIXML_SUCCESS)
            return false;
        *component = static_cast<std::uint8_t>(value & 0xFF);
    }
    return true;
}

} // namespace dataengine
