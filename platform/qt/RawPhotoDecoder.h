#pragma once
// Camera raw photographs (DNG and the cameras' own formats) through LibRaw.
#include <QByteArray>
#include <QImage>

namespace zrplatform {

class RawPhotoDecoder {
public:
    static bool decode(const QByteArray& bytes, QImage& image);
};

} // namespace zrplatform
