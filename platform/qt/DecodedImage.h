#pragma once
// A picture decoded from bytes in memory, drawn stretched into a rectangle. The bytes are untrusted: a failed
// decode answers false and leaves the object empty.
#include <QImage>

#include <cstddef>

class QPainter;
class QRect;

namespace zrplatform {

class DecodedImage {
public:
    // The format codes stored pictures carry; Unknown is recognised from the content.
    enum Format { Unknown = 0, Bmp = 1, Gif = 2, Jpg = 3, Png = 4 };

    bool decode(const unsigned char* data, std::size_t size, int format);
    bool isValid() const { return !m_Image.isNull(); }
    int width() const { return m_Image.width(); }
    int height() const { return m_Image.height(); }
    void drawStretched(QPainter& painter, const QRect& rect) const;
    void destroy() { m_Image = QImage(); }

private:
    QImage m_Image;
};

} // namespace zrplatform
