#pragma once
// JPEG-2000 pictures (JP2 files and bare codestreams) through OpenJPEG.
#include <QByteArray>
#include <QImage>

namespace zrplatform {

class Jpeg2000Decoder {
public:
    static bool recognises(const QByteArray& bytes);
    static bool decode(const QByteArray& bytes, QImage& image);
};

} // namespace zrplatform
