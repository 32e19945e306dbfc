/*
 * Keeps the page as one growing HTML string and has the whole of it parsed again after each
 * change, so a tag opened in one Write may be closed in a later one. Create comes first: until
 * then Navigate, Write, Clear and NavigateResource return without effect. Events pass through
 * notifyParent, which adds the sender and its id and calls the parent widget; the answer matters
 * only before a navigation or a clicked link, where it can cancel.
 */
#include "zrgui/SimpleBrowser.h"

#include "zrgui/ZRUrlOpener.h"

#include <QFile>
#include <QPagedPaintDevice>
#include <QTextCursor>
#include <QTextDocument>

#include <memory>

namespace zrgui {

namespace {

const QString kBlankPage = QStringLiteral("about:blank");

// Joins byte pairs low byte first, whatever the machine's own order: 3C 00 becomes '<'. An odd
// last byte is lost in the division by 2.
QString utf16Text(const QByteArray& bytes, qsizetype offset)
{
    const qsizetype units = (bytes.size() - offset) / 2;
    QString text(units, Qt::Uninitialized);
    for (qsizetype i = 0; i < units; ++i) {
        const auto low = static_cast<unsigned char>(bytes[offset + 2 * i]);
        const auto high = static_cast<unsigned char>(bytes[offset + 2 * i + 1]);
        text[i] = QChar(static_cast<char16_t>(low | (high << 8)));
    }
    return text;
}

// Only the text written into the document is shown: the document's own fallback would read local files
// for images and style sheets, so it is refused here, with the network and every other resource.
class OwnHtmlDocument : public QTextDocument {
public:
    using QTextDocument::QTextDocument;

protected:
    QVariant loadResource(int, const QUrl&) override { return QVariant(); }
};

} // namespace

SimpleBrowser::SimpleBrowser(QWidget* parent) : QTextBrowser(parent)
{
    setDocument(new OwnHtmlDocument(this));
    // With both switches off a click only emits anchorClicked, so the handler below alone decides
    // what becomes of it.
    setOpenLinks(false);
    setOpenExternalLinks(false);
    connect(this, &QTextBrowser::anchorClicked, this, [this](const QUrl& url) {
        const QString address = url.toString();
        if (!OnBeforeNavigate2(address, QString(), QByteArray(), QString()))
            ZRUrlOpener::current().open(address);
    });
}

SimpleBrowser::~SimpleBrowser() = default;

bool SimpleBrowser::Create(const QRect& rect, QWidget* parent, unsigned id)
{
    if (parent == nullptr)
        return false;
    // Giving a widget a new parent hides it, hence show() further down. The geometry follows the
    // parent because it counts in the parent's coordinates.
    setParent(parent);
    setGeometry(rect);
    m_nId = id;
    // Must be true before Navigate, which otherwise returns at once and leaves no location.
    m_bCreated = true;
    show();
    Navigate(kBlankPage);
    return true;
}

bool SimpleBrowser::CreateFromControl(QWidget* placeholder, unsigned id)
{
    if (placeholder == nullptr || placeholder->parentWidget() == nullptr)
        return false;
    // Parent and rectangle are read before the delete, after which the placeholder can't be asked.
    QWidget* dialog = placeholder->parentWidget();
    const QRect rect = placeholder->geometry();
    delete placeholder;
    return Create(rect, dialog, id);
}

void SimpleBrowser::Navigate(const QString& url)
{
    if (!m_bCreated || url != kBlankPage)
        return;
    // A cancel leaves the page, its location and its title as they were.
    if (OnBeforeNavigate2(url, QString(), QByteArray(), QString()))
        return;
    m_strLocation = url;
    m_strHtml.clear();
    // If the old page had a title, the change to an empty one is told here, before the two
    // completion events.
    showDocument();
    OnNavigateComplete2(url);
    OnDocumentComplete(url);
}

void SimpleBrowser::Write(const QString& html)
{
    if (!m_bCreated)
        return;
    m_strHtml += html;
    showDocument();
}

void SimpleBrowser::Clear()
{
    if (!m_bCreated)
        return;
    m_strHtml.clear();
    showDocument();
}

void SimpleBrowser::NavigateResource(unsigned id)
{
    if (!m_bCreated)
        return;
    // Stays empty when the file can't be opened; the view then goes blank instead of keeping the
    // old page.
    QByteArray bytes;
    QFile file(QStringLiteral(":/fwk/html/%1.htm").arg(id));
    if (file.open(QIODevice::ReadOnly))
        bytes = file.readAll();
    // Goes through Clear, so replacing a page titled A by one titled B is told as two title
    // changes: first empty, then B.
    Clear();
    Write(decodeHtmlResource(bytes));
}

void SimpleBrowser::Print(const QString& header, const QString& footer, QPagedPaintDevice& device) const
{
    // Header and footer go into a clone, so the document on screen isn't changed. Each gets a
    // paragraph of its own through insertBlock.
    std::unique_ptr<QTextDocument> copy(document()->clone());
    QTextCursor cursor(copy.get());
    cursor.movePosition(QTextCursor::Start);
    cursor.insertText(header);
    cursor.insertBlock();
    cursor.movePosition(QTextCursor::End);
    cursor.insertBlock();
    cursor.insertText(footer);
    copy->print(&device);
}

QString SimpleBrowser::GetLocationName() const
{
    return m_bCreated ? m_strTitle : QString();
}

QString SimpleBrowser::GetLocationURL() const
{
    return m_strLocation;
}

QString SimpleBrowser::decodeHtmlResource(const QByteArray& bytes)
{
    if (bytes.size() > 1 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
        static_cast<unsigned char>(bytes[1]) == 0xFE)
        return utf16Text(bytes, 2);
    // Ten bytes are the five UTF-16 units of "<html". In 8-bit text the first pair, 3C 68, joins
    // to 0x683C, which is not '<', so such a file falls through to the last line.
    if (bytes.size() > 9) {
        const QString start = utf16Text(bytes.left(10), 0);
        if (start[0] == QLatin1Char('<') && start.mid(1, 4).toUpper() == QLatin1String("HTML"))
            return utf16Text(bytes, 0);
    }
    return QString::fromLocal8Bit(bytes);
}

bool SimpleBrowser::OnBeforeNavigate2(const QString& URL, const QString& frame, const QByteArray& post_data,
                                      const QString& headers)
{
    BrowserNotification notification;
    notification.code = BrowserNotification::BeforeNavigate2;
    notification.URL = URL;
    notification.frame = frame;
    notification.post_data = post_data;
    notification.headers = headers;
    return notifyParent(notification) != 0;
}

void SimpleBrowser::OnDocumentComplete(const QString& URL)
{
    BrowserNotification notification;
    notification.code = BrowserNotification::DocumentComplete;
    notification.URL = URL;
    notifyParent(notification);
}

void SimpleBrowser::OnNavigateComplete2(const QString& URL)
{
    BrowserNotification notification;
    notification.code = BrowserNotification::NavigateComplete2;
    notification.URL = URL;
    notifyParent(notification);
}

void SimpleBrowser::OnTitleChange(const QString& text)
{
    BrowserNotification notification;
    notification.code = BrowserNotification::TitleChange;
    notification.text = text;
    notifyParent(notification);
}

void SimpleBrowser::doSetSource(const QUrl&, QTextDocument::ResourceType)
{
    // Never navigates.
}

long SimpleBrowser::notifyParent(BrowserNotification& notification)
{
    // Looked up for each event, so a new parent is heard from then on. No parent, or one that
    // doesn't listen, gives 0 and cancels nothing.
    auto* listener = dynamic_cast<BrowserNotificationListener*>(parentWidget());
    if (listener == nullptr)
        return 0;
    notification.browser = this;
    notification.id = m_nId;
    return listener->onBrowserNotify(notification);
}

void SimpleBrowser::showDocument()
{
    setHtml(m_strHtml);
    const QString title = documentTitle();
    if (title != m_strTitle) {
        // Stored before the event, so a listener that asks for the name gets the new one, and one
        // that writes again under the same title causes no second event.
        m_strTitle = title;
        OnTitleChange(title);
    }
}

} // namespace zrgui
