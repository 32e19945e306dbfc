#pragma once
// The tray icon on QSystemTrayIcon.
#include <QSystemTrayIcon>

#include "shell/TrayIcon.h"

class QtTrayIcon : public TrayIcon {
public:
    QtTrayIcon();

    bool isAvailable() const override;
    void add(const QIcon& icon, const QString& tip) override;
    void modify(const QIcon& icon) override;
    void remove() override;

private:
    QSystemTrayIcon m_Icon;
};
