#pragma once
// The main window's icon in the notification area. Platforms (and the offscreen one) may have none.
#include <QIcon>
#include <QString>

#include <functional>

class TrayIcon {
public:
    virtual ~TrayIcon() = default;

    virtual bool isAvailable() const = 0;
    // Shows the icon with its tool tip; the tip is whatever the caller cut it to.
    virtual void add(const QIcon& icon, const QString& tip) = 0;
    virtual void modify(const QIcon& icon) = 0;
    virtual void remove() = 0;

    // Called when the user clicks the icon with the left button.
    std::function<void()> onTrigger;
};
