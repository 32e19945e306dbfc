#pragma once
// Small pictures in every format the image layer reads, written by the tests themselves: an 8x8 picture of
// four 4x4 quadrants (red, green / blue, white; black and white where the format has no colour).
#include <QByteArray>
#include <QColor>
#include <QImage>

#include <array>

namespace imagefixtures {

// Top left, top right, bottom left, bottom right.
using Quadrants = std::array<QColor, 4>;

Quadrants colourQuadrants();
Quadrants monoQuadrants();
QImage quadrantPicture(const Quadrants& colours, int side = 8);

// Through Qt's writers ("bmp", "png", "jpeg", "tiff", "wbmp").
QByteArray qtWritten(const QImage& image, const char* format);
QByteArray gif(const QImage& image);
QByteArray tga(const QImage& image);
QByteArray mng(const QImage& image);
QByteArray jpeg2000(const QImage& image);
// A bare raw photograph: a 32x32 grey Bayer mosaic with the tags a raw decoder needs.
QByteArray dng();
// A PNG whose header declares the given size and whose image data is empty.
QByteArray pngHeaderOnly(quint32 width, quint32 height);

} // namespace imagefixtures
