/*
 * Paints a label as a link and opens its address on a left click. Set-up waits for the first
 * polish, when event() calls attach() to settle text, address, fonts and size; SetURL() and
 * SetAutoSize() only store their value before that. Hovering starts with a mouse move and is ended
 * by a timer that polls the pointer. A click goes through onClicked() and GotoURL() to the current
 * ZRUrlOpener, whose result decides between the visited colour and an error box.
 */
#include "zrgui/ZRHyperLink.h"

#include "zrgui/ZRUrlOpener.h"

#include <QApplication>
#include <QFontMetrics>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QTimerEvent>

#include <map>

namespace zrgui {

namespace {

constexpr int hoverPeriodMs = 100;

} // namespace

ZRHyperLink::ZRHyperLink(const QString& text, QWidget* parent) : QLabel(text, parent)
{
    // Without tracking, Qt sends moves only while a button is held, and hovering would go
    // unnoticed.
    setMouseTracking(true);
}

ZRHyperLink::~ZRHyperLink() = default;

void ZRHyperLink::SetURL(const QString& url)
{
    m_strURL = url;
    // Before attach() there is no underlined font to measure with; attach() fits the window and
    // sets the tip itself.
    if (m_bAttached) {
        positionWindow();
        setToolTip(m_strURL);
    }
}

QString ZRHyperLink::GetURL() const
{
    return m_strURL;
}

void ZRHyperLink::SetColours(const QColor& link, const QColor& visited, const QColor& hover)
{
    m_crLinkColour = link;
    m_crVisitedColour = visited;
    m_crHoverColour = hover.isValid() ? hover : QApplication::palette().color(QPalette::Highlight);
    update();
}

QColor ZRHyperLink::GetLinkColour() const
{
    return m_crLinkColour;
}

QColor ZRHyperLink::GetVisitedColour() const
{
    return m_crVisitedColour;
}

QColor ZRHyperLink::GetHoverColour() const
{
    return m_crHoverColour;
}

void ZRHyperLink::SetVisited(bool visited)
{
    m_bVisited = visited;
    update();
}

bool ZRHyperLink::GetVisited() const
{
    return m_bVisited;
}

void ZRHyperLink::SetLinkCursor(const QCursor* cursor)
{
    // Remembered so that attach() does not replace the caller's cursor with the hand.
    m_bOwnCursor = cursor != nullptr;
    if (m_bOwnCursor)
        setCursor(*cursor);
    else
        setDefaultCursor();
}

QCursor ZRHyperLink::GetLinkCursor() const
{
    return cursor();
}

void ZRHyperLink::SetUnderline(int mode)
{
    if (mode == m_nUnderline)
        return;
    m_nUnderline = mode;
    // Mode -1 starts plain like mode 0; mouseMoveEvent() adds the line when the pointer next
    // enters.
    if (m_bAttached)
        selectFont(mode == 1);
}

int ZRHyperLink::GetUnderline() const
{
    return m_nUnderline;
}

void ZRHyperLink::SetAutoSize(bool autoSize)
{
    m_bAdjustToFit = autoSize;
    if (m_bAttached)
        positionWindow();
}

bool ZRHyperLink::GetAutoSize() const
{
    return m_bAdjustToFit;
}

bool ZRHyperLink::event(QEvent* event)
{
    // The window's first polish is when the link takes on its text, fonts and size.
    if (event->type() == QEvent::Polish && !m_bAttached)
        attach();
    return QLabel::event(event);
}

// Runs once. Text and address stand in for each other: a link with only a text opens that text,
// one with only an address shows it.
void ZRHyperLink::attach()
{
    m_bAttached = true;
    if (m_strURL.isEmpty())
        m_strURL = text();
    if (text().isEmpty())
        setText(m_strURL);
    // Both fonts are copies made now: a setFont() on the label after this lasts only until the
    // next selectFont().
    m_NormalFont = font();
    m_UnderlineFont = m_NormalFont;
    m_UnderlineFont.setUnderline(true);
    positionWindow();
    if (!m_bOwnCursor)
        setDefaultCursor();
    m_nUnderline = -1;
    selectFont(false);
    setToolTip(m_strURL);
}

void ZRHyperLink::positionWindow()
{
    if (!m_bAdjustToFit)
        return;
    // Measured with the underlined font whatever is shown, so that hovering does not change the
    // size.
    const QSize extent = QFontMetrics(m_UnderlineFont, this).size(Qt::TextSingleLine, text());
    const QMargins margins = contentsMargins();
    const int frame = 2 * frameWidth();
    const QSize size(extent.width() + margins.left() + margins.right() + frame,
                     extent.height() + margins.top() + margins.bottom() + frame);
    // The old rectangle anchors the new one by the label's alignment. With left 10, width 100 and
    // a new width of 60, centring gives 10 + (100 - 60) / 2 = 30, right alignment keeps the right
    // edge and gives 50, and left alignment stays at 10.
    const QRect old = geometry();
    QRect fitted(old.topLeft(), size);
    if (alignment() & Qt::AlignVCenter)
        fitted.moveTop(old.top() + (old.height() - size.height()) / 2);
    if (alignment() & Qt::AlignHCenter)
        fitted.moveLeft(old.left() + (old.width() - size.width()) / 2);
    else if (alignment() & Qt::AlignRight)
        fitted.moveRight(old.right());
    setGeometry(fitted);
}

void ZRHyperLink::setDefaultCursor()
{
    setCursor(Qt::PointingHandCursor);
}

void ZRHyperLink::selectFont(bool underlined)
{
    setFont(underlined ? m_UnderlineFont : m_NormalFont);
    update();
}

void ZRHyperLink::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Button));
    // Hovering outranks visited, so a visited link still shows the hover colour under the pointer.
    painter.setPen(m_bOverControl ? m_crHoverColour : m_bVisited ? m_crVisitedColour : m_crLinkColour);
    painter.setFont(font());
    painter.drawText(contentsRect(), static_cast<int>(alignment()) | Qt::TextSingleLine, text());
}

void ZRHyperLink::mouseMoveEvent(QMouseEvent* event)
{
    // Only the first move after entering does this work; later ones must not restart the timer or
    // select the font again.
    if (!m_bOverControl) {
        m_bOverControl = true;
        if (m_nUnderline == -1)
            selectFont(true);
        update();
        m_HoverTimer.start(hoverPeriodMs, this);
    }
    QLabel::mouseMoveEvent(event);
}

void ZRHyperLink::timerEvent(QTimerEvent* event)
{
    if (event->timerId() != m_HoverTimer.timerId()) {
        QLabel::timerEvent(event);
        return;
    }
    // While the pointer is inside, the timer simply keeps running and asks again at its next tick.
    if (rect().contains(mapFromGlobal(QCursor::pos())))
        return;
    m_bOverControl = false;
    m_HoverTimer.stop();
    // Mode 1 keeps its line; modes 0 and -1 go back to the plain font.
    if (m_nUnderline != 1)
        selectFont(false);
    update(rect().adjusted(0, 0, 0, 10));
}

void ZRHyperLink::mouseReleaseEvent(QMouseEvent* event)
{
    QLabel::mouseReleaseEvent(event);
    // A press that is dragged off the link before the release opens nothing.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        onClicked();
}

void ZRHyperLink::onClicked()
{
    m_bOverControl = false;
    const int result = GotoURL(m_strURL);
    // Assigned on each click, so a failure also takes back an earlier visited mark. The limit
    // itself is a failure: 32 beeps and shows the box, 33 counts as opened.
    m_bVisited = result > 32;
    if (m_bVisited) {
        update();
        return;
    }
    QApplication::beep();
    ReportError(result, this);
}

int ZRHyperLink::GotoURL(const QString& url)
{
    return ZRUrlOpener::current().open(url);
}

QString ZRHyperLink::errorText(int code)
{
    static const std::map<int, const char*> texts{
        {0, "The operating system is out\nof memory or resources."},
        {2, "The specified file was not found."},
        {3, "The specified path was not found."},
        {5, "The operating system denied\naccess to the specified file."},
        {8, "There was not enough memory to complete the operation."},
        {11, "The .EXE file is invalid\n(non-Win32 .EXE or error in .EXE image)."},
        {26, "A sharing violation occurred. "},
        {27, "The filename association is\nincomplete or invalid."},
        {28, "The DDE transaction could not\nbe completed because the request timed out."},
        {29, "The DDE transaction failed."},
        {30, "The DDE transaction could not\nbe completed because other DDE transactions\nwere being processed."},
        {31, "There is no application associated\nwith the given filename extension."},
        {32, "The specified dynamic-link library was not found."},
    };
    // A code without an entry still gets a text: 4 becomes "Unknown Error (4) occurred."
    const auto found = texts.find(code);
    return found != texts.end() ? QString::fromLatin1(found->second)
                                : QStringLiteral("Unknown Error (%1) occurred.").arg(code);
}

void ZRHyperLink::ReportError(int code, QWidget* parent)
{
    QMessageBox box(QMessageBox::Warning, QApplication::applicationDisplayName(),
                    QStringLiteral("Unable to open hyperlink:\n\n") + errorText(code), QMessageBox::Ok, parent);
    // Returns when the user closes the box, so onClicked() waits here too.
    box.exec();
}

} // namespace zrgui
