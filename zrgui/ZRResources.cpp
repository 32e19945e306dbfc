/*
 * Looks up images and strings by number along a chain in which the host comes before the
 * libraries. Images are files named by root, type folder and id, probed when asked for; strings
 * come from tables registered beforehand. The loaders build on findResource and answer an empty
 * object, or the arrow cursor, when nothing is found. The chain is one process-wide object without
 * locking.
 */
#include "zrgui/ZRResources.h"

#include <QFile>
#include <QPixmap>
#include <QRegularExpression>
#include <QStringList>

namespace zrgui {

namespace {

struct ResourceChain {
    QString hostRoot = QStringLiteral(":/fwk");
    QStringList libraryRoots{QStringLiteral(":/zrgui")};
    std::map<unsigned, QString> hostStrings;
    std::map<unsigned, QString> libraryStrings;
};

ResourceChain& chain()
{
    static ResourceChain theChain;
    return theChain;
}

QString typeFolder(ResourceType type)
{
    switch (type) {
    case ResourceType::Bitmap:
        return QStringLiteral("bitmap");
    case ResourceType::Icon:
        return QStringLiteral("icon");
    case ResourceType::Cursor:
        return QStringLiteral("cursor");
    }
    return {};
}

QString findIn(const QString& root, ResourceType type, unsigned id)
{
    static const QStringList extensions{QStringLiteral("png"), QStringLiteral("svg"), QStringLiteral("xpm"),
                                        QStringLiteral("bmp")};
    // Icon 12 under ":/fwk" gives ":/fwk/icon/12.", to which each extension is added in turn. The
    // order decides when several files exist: png wins over bmp.
    const QString base = QStringLiteral("%1/%2/%3.").arg(root, typeFolder(type)).arg(id);
    for (const QString& extension : extensions) {
        if (QFile::exists(base + extension))
            return base + extension;
    }
    return {};
}

// The values line of an XPM: width height colours chars-per-pixel [hot-x hot-y].
QPoint xpmHotSpot(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // Needs six numbers in one quoted string: "32 32 4 1 5 7" gives the hot spot (5, 7), while "32
    // 32 4 1" does not match and leaves it at (0, 0).
    static const QRegularExpression values(QStringLiteral("\"\\s*\\d+\\s+\\d+\\s+\\d+\\s+\\d+\\s+(\\d+)\\s+(\\d+)\\s*\""));
    // The values line stands near the start of an XPM, so the first 4096 bytes are enough to
    // search.
    const QRegularExpressionMatch match = values.match(QString::fromLatin1(file.read(4096)));
    if (!match.hasMatch())
        return {};
    return {match.captured(1).toInt(), match.captured(2).toInt()};
}

} // namespace

void ZRResources::setHostRoot(const QString& root)
{
    chain().hostRoot = root;
}

void ZRResources::addLibraryRoot(const QString& root)
{
    // A root added twice keeps its first place, and roots are searched in the order they were
    // added.
    if (!chain().libraryRoots.contains(root))
        chain().libraryRoots.append(root);
}

QString ZRResources::findResource(ResourceType type, unsigned id)
{
    QString path = findIn(chain().hostRoot, type, id);
    // Stops at the first hit, so a host file hides a library file with the same type and id,
    // whatever their extensions.
    for (qsizetype i = 0; path.isEmpty() && i < chain().libraryRoots.size(); ++i)
        path = findIn(chain().libraryRoots[i], type, id);
    return path;
}

QImage ZRResources::loadBitmap(unsigned id)
{
    const QString path = findResource(ResourceType::Bitmap, id);
    return path.isEmpty() ? QImage() : QImage(path);
}

QIcon ZRResources::loadIcon(unsigned id)
{
    const QString path = findResource(ResourceType::Icon, id);
    return path.isEmpty() ? QIcon() : QIcon(path);
}

QCursor ZRResources::loadCursor(unsigned id)
{
    const QString path = findResource(ResourceType::Cursor, id);
    if (path.isEmpty())
        return QCursor(Qt::ArrowCursor);
    const QPoint hotSpot = xpmHotSpot(path);
    return QCursor(QPixmap(path), hotSpot.x(), hotSpot.y());
}

void ZRResources::addHostStrings(const std::map<unsigned, QString>& table)
{
    // A later host table replaces earlier texts with the same id.
    for (const auto& [id, text] : table)
        chain().hostStrings[id] = text;
}

void ZRResources::addLibraryStrings(const std::map<unsigned, QString>& table)
{
    // Here emplace keeps the text already present, so the library registered first wins.
    for (const auto& [id, text] : table)
        chain().libraryStrings.emplace(id, text);
}

bool ZRResources::loadString(unsigned id, QString& text)
{
    for (const auto* table : {&chain().hostStrings, &chain().libraryStrings}) {
        const auto found = table->find(id);
        // An empty text in the host table still counts as found and hides the library's. When no
        // table has the id, the caller's text is left untouched.
        if (found != table->end()) {
            text = found->second;
            return true;
        }
    }
    return false;
}

} // namespace zrgui
