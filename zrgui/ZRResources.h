#pragma once
// Resources found by number in Qt's resource system. A resource of type T and number N is the file
// "<root>/<type>/<N>.<ext>"; the host program's root is searched first, then the libraries' roots in the
// order they registered, so a host that carries a resource with the same number overrides a library's.
#include <QCursor>
#include <QIcon>
#include <QImage>
#include <QString>

#include <map>

namespace zrgui {

enum class ResourceType { Bitmap, Icon, Cursor };

class ZRResources {
public:
    // The program's own root; ":/fwk" unless changed.
    static void setHostRoot(const QString& root);
    static void addLibraryRoot(const QString& root);

    // The path of the first match along the search chain; empty when no module has it.
    static QString findResource(ResourceType type, unsigned id);

    // Null image, null icon or the arrow cursor when the resource is missing.
    static QImage loadBitmap(unsigned id);
    static QIcon loadIcon(unsigned id);
    // The hot spot comes from the cursor file itself (an XPM's hot-spot values); (0, 0) when it has none.
    static QCursor loadCursor(unsigned id);

    // String tables: the host's entries win over the libraries'.
    static void addHostStrings(const std::map<unsigned, QString>& table);
    static void addLibraryStrings(const std::map<unsigned, QString>& table);
    static bool loadString(unsigned id, QString& text);
};

} // namespace zrgui
