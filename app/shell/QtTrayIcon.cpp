#include "shell/QtTrayIcon.h"

QtTrayIcon::QtTrayIcon()
{
    QObject::connect(&m_Icon, &QSystemTrayIcon::activated, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::Trigger && onTrigger)
            onTrigger();
    });
}

bool QtTrayIcon::isAvailable() const { return QSystemTrayIcon::isSystemTrayAvailable(); }

void QtTrayIcon::add(const QIcon& icon, const QString& tip)
{
    m_Icon.setIcon(icon);
    m_Icon.setToolTip(tip);
    m_Icon.show();
}

void QtTrayIcon::modify(const QIcon& icon) { m_Icon.setIcon(icon); }

void QtTrayIcon::remove() { m_Icon.hide(); }
