#pragma once
// The main window's rectangle as the profile keeps it (values "left", "top", "width", "height" of a key), and
// the fitting of a stored rectangle onto the screens there are now.
#include <QList>
#include <QRect>

#include <string>

namespace zrplatform {
class ProfileStore;
}

class WindowPlacement {
public:
    WindowPlacement() = default;
    explicit WindowPlacement(const QRect& rect);

    // Missing values read as 0.
    static WindowPlacement read(const zrplatform::ProfileStore& profile, const std::wstring& key);
    void write(zrplatform::ProfileStore& profile, const std::wstring& key) const;

    // No size stored: the window keeps the rectangle it has.
    bool isEmpty() const { return width <= 0 || height <= 0; }
    QRect rect() const { return QRect(left, top, width, height); }

    // The rectangle moved (and shrunk where it must be) to lie wholly on the available area of the screen it
    // overlaps most, or of the first screen when it overlaps none; unchanged when there are no screens.
    static QRect clampToScreens(const QRect& rect, const QList<QRect>& availableAreas);
    // The rectangle of a window that has none stored yet: three quarters of the available area, centred on it.
    static QRect firstRect(const QRect& availableArea);

    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};
