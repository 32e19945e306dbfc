/*
 * Reduces a target to a QUrl either as a local file or as an address, checks it by the rule for
 * that kind, and only then passes it to the desktop.
 */
#include "zrgui/ZRDesktopUrlOpener.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace zrgui {

namespace {

// A local path, written plainly or as a "file:" URL; empty for anything else.
QString localPath(const QString& target)
{
    // Tested before the URL parse: on Windows, C:/a.txt would otherwise parse as a URL with the
    // scheme "c".
    if (QDir::isAbsolutePath(target))
        return target;
    const QUrl url(target);
    return url.isLocalFile() ? url.toLocalFile() : QString();
}

} // namespace

int ZRDesktopUrlOpener::open(const QString& target)
{
    QUrl url;
    if (const QString path = localPath(target); !path.isEmpty()) {
        if (!QFileInfo::exists(path))
            return ERROR_FILE_NOT_FOUND;
        url = QUrl::fromLocalFile(path);
    } else {
        url = QUrl(target);
        const QString scheme = url.scheme().toLower();
        const bool allowed = scheme == QLatin1String("http") || scheme == QLatin1String("https") ||
                             scheme == QLatin1String("mailto");
        if (!url.isValid() || !allowed)
            return ERROR_NO_ASSOCIATION;
    }
    // openUrl() gives no reason for a failure, so each one is reported as a missing association.
    return QDesktopServices::openUrl(url) ? OPEN_SUCCEEDED : ERROR_NO_ASSOCIATION;
}

} // namespace zrgui
