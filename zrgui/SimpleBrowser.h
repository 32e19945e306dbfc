#pragma once
// A view of our own HTML: text is written into the current document, and nothing is fetched from files
// or the network. A clicked link never navigates: the parent (when it is a BrowserNotificationListener)
// hears BeforeNavigate2 and may cancel; otherwise the link goes to the URL opener.
#include "zrgui/BrowserNotification.h"

#include <QTextBrowser>

class QPagedPaintDevice;

namespace zrgui {

class SimpleBrowser : public QTextBrowser {
    Q_OBJECT
public:
    explicit SimpleBrowser(QWidget* parent = nullptr);
    ~SimpleBrowser() override;

    // Takes the parent's rectangle in its own coordinates, starts on a blank page. False without parent.
    bool Create(const QRect& rect, QWidget* parent, unsigned id);
    // Takes the place, the parent and the id of a placeholder control, which is deleted.
    bool CreateFromControl(QWidget* placeholder, unsigned id);
    bool isCreated() const { return m_bCreated; }
    unsigned getId() const { return m_nId; }

    // Only "about:blank" is shown; any other address is refused.
    void Navigate(const QString& url);
    // Appends the text to the current document.
    void Write(const QString& html);
    void Clear();
    // Shows the HTML resource with that number (":/fwk/html/<id>.htm"); empty when it is missing.
    void NavigateResource(unsigned id);
    void Print(const QString& header, const QString& footer, QPagedPaintDevice& device) const;

    QString GetLocationName() const;
    QString GetLocationURL() const;

    // A stored HTML resource as text: UTF-16 after a byte-order mark, UTF-16 that starts with "<html"
    // in any case, else 8-bit text.
    static QString decodeHtmlResource(const QByteArray& bytes);

    // Each sends the notification to the parent listener and answers its answer (0 without one).
    virtual bool OnBeforeNavigate2(const QString& URL, const QString& frame, const QByteArray& post_data,
                                   const QString& headers);
    virtual void OnDocumentComplete(const QString& URL);
    virtual void OnNavigateComplete2(const QString& URL);
    virtual void OnTitleChange(const QString& text);

protected:
    void doSetSource(const QUrl& name, QTextDocument::ResourceType type) override;

private:
    long notifyParent(BrowserNotification& notification);
    void showDocument();

    QString m_strHtml;
    QString m_strLocation;
    QString m_strTitle;
    unsigned m_nId = 0;
    bool m_bCreated = false;
};

} // namespace zrgui
