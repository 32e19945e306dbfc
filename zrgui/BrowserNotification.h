#pragma once
// What the browser tells its parent about one of its events, and the interface of a parent that listens.
#include <QByteArray>
#include <QString>

namespace zrgui {

class SimpleBrowser;

struct BrowserNotification {
    enum Code { BeforeNavigate2 = 0, DocumentComplete = 1, NavigateComplete2 = 5, TitleChange = 7 };

    SimpleBrowser* browser = nullptr;
    unsigned id = 0;
    int code = 0;
    QString URL;
    QString frame;
    QByteArray post_data;
    QString headers;
    int progress = 0;
    int progress_max = 0;
    QString text;
};

class BrowserNotificationListener {
public:
    virtual ~BrowserNotificationListener() = default;
    // The answer to BeforeNavigate2: not 0 cancels. Other codes ignore it.
    virtual long onBrowserNotify(const BrowserNotification& notification) = 0;
};

} // namespace zrgui
