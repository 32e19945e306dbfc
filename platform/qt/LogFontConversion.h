#pragma once
// The one place where a LOGFONTW becomes a QFont. Heights are in the device's pixels: a negative height is
// the character height (the em size), a positive one the cell height (ascent plus descent).
#include "platform/LogFont.h"

#include <QFont>

class QPaintDevice;

namespace zrplatform {

QFont toQFont(const LOGFONTW& font, QPaintDevice* device);

} // namespace zrplatform
