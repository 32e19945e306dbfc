#pragma once
// An RGB colour as the settings keep it and the views draw with it.
#include "platform/ColorRef.h"

#include <cstdint>
#include <string>

class TiXmlElement;

namespace dataengine {

class Color {
public:
    // White.
    Color() = default;
    explicit Color(zrplatform::COLORREF colour);
    virtual ~Color() = default;

    zrplatform::COLORREF toCOLORREF() const;
    bool operator==(const Color& other) const;

    // An element of that name with the attributes "red", "green", "blue".
    TiXmlElement toXML(const std::string& elementName) const;
    // False at the first attribute missing or not an integer; the ones read before it keep their values.
    bool fromXML(const TiXmlElement* element);

    std::uint8_t red = 255;
    std::uint8_t blue = 255;
    std::uint8_t green = 255;
};

} // namespace dataengine
