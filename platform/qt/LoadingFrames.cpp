#include "platform/qt/LoadingFrames.h"

#include <QFile>

static void initLoadingFramesResource()
{
    // The resources live in a static library, whose initialiser the linker would otherwise drop.
    Q_INIT_RESOURCE(LoadingFrames);
}

namespace zrplatform {

LoadingFrames::LoadingFrames()
{
    initLoadingFramesResource();
    for (int i = 0; i < count; ++i) {
        QFile file(QStringLiteral(":/platform/gif/%1.gif").arg(195 + i));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QByteArray bytes = file.readAll();
        m_Frames.at(std::size_t(i))
            .decode(reinterpret_cast<const unsigned char*>(bytes.constData()), std::size_t(bytes.size()),
                    DecodedImage::Gif);
    }
}

} // namespace zrplatform
