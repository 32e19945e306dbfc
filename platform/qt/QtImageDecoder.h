#pragma once
// Decoding through Qt's readers and image-format plugins, either in one named format or in whichever of the
// picture formats recognises the bytes.
#include <QByteArray>
#include <QImage>

namespace zrplatform {

class QtImageDecoder {
public:
    // Only the named Qt format ("bmp", "png", ...) is tried; bytes of another format fail.
    static bool decodeAs(const QByteArray& bytes, const char* format, QImage& image);
    static bool decodeRecognised(const QByteArray& bytes, QImage& image);
};

} // namespace zrplatform
