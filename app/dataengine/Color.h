#pragma once
// An RGB colour of the application settings; the views turn it into a COLORREF to draw with.
#include <cstdint>
#include <string>

#include "platform/ColorRef.h"

class TiXmlElement;

namespace dataengine {

class Color {
public:
    Color() = default; // white
    explicit Color(zrplatform::COLORREF color);
    Color(std::uint8_t r, std::uint8_t g, std::uint8_t b) : red(r), blue(b), green(g) {}
    virtual ~Color() = default;

    zrplatform::COLORREF toCOLORREF() const;
    bool operator==(const Color& other) const;

    // An element of that name with the attributes "red", "green", "blue", in that order.
    TiXmlElement toXML(const std::string& elementName) const;
    // Reads "red", "green", "blue" in that order; stops with false at the first that is missing or no integer,
    // the components read before it keeping their new values. Each takes the low 8 bits of its integer.
    bool fromXML(const TiXmlElement& element);

    std::uint8_t red = 255;
    std::uint8_t blue = 255;
    std::uint8_t green = 255;
};

} // namespace dataengine
