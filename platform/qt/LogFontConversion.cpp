#include "platform/qt/LogFontConversion.h"

#include <QFontMetricsF>
#include <QString>

#include <cmath>
#include <cstdlib>

namespace zrplatform {

namespace {

// What a zero height means: the system's default size.
constexpr int kDefaultPixelHeight = 16;

} // namespace

QFont toQFont(const LOGFONTW& font, QPaintDevice* device)
{
    QFont result;
    const std::u16string_view face = faceNameOf(font);
    if (!face.empty())
        result.setFamily(QString::fromUtf16(face.data(), static_cast<qsizetype>(face.size())));
    result.setWeight(static_cast<QFont::Weight>(font.lfWeight > 0 ? std::min(font.lfWeight, 1000) : 400));
    result.setItalic(font.lfItalic != 0);
    result.setUnderline(font.lfUnderline != 0);
    result.setStrikeOut(font.lfStrikeOut != 0);

    const int height = font.lfHeight;
    result.setPixelSize(height == 0 ? kDefaultPixelHeight : std::abs(height));
    if (height > 0) {
        // A cell height: scale the em so that ascent plus descent come out at the asked height.
        const QFontMetricsF metrics(result, device);
        if (metrics.height() > 0)
            result.setPixelSize(std::max(1, static_cast<int>(std::lround(height * height / metrics.height()))));
    }
    if (font.lfWidth != 0) {
        // An average character width: stretch the face to it.
        const QFontMetricsF metrics(result, device);
        if (metrics.averageCharWidth() > 0) {
            const double stretch = 100.0 * std::abs(font.lfWidth) / metrics.averageCharWidth();
            result.setStretch(std::clamp(static_cast<int>(std::lround(stretch)), 1, 4000));
        }
    }
    return result;
}

} // namespace zrplatform
