// What the library needs once the application object exists: the standard command icons (new, open, save,
// cut, copy, paste, ...) come from the desktop's icon theme, and from Breeze where the desktop has none
// (offscreen, or a desktop without that icon).
#include <QCoreApplication>
#include <QIcon>
#include <QStandardPaths>

namespace {

void startZRGUI()
{
    // Platforms without a desktop theme search only the built-in resources.
    QStringList searchPaths = QIcon::themeSearchPaths();
    for (const QString& folder :
         QStandardPaths::locateAll(QStandardPaths::GenericDataLocation, QStringLiteral("icons"),
                                   QStandardPaths::LocateDirectory)) {
        if (!searchPaths.contains(folder))
            searchPaths.append(folder);
    }
    QIcon::setThemeSearchPaths(searchPaths);
    QIcon::setFallbackThemeName(QStringLiteral("breeze"));
    if (QIcon::themeName().isEmpty())
        QIcon::setThemeName(QStringLiteral("breeze"));
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(startZRGUI)
