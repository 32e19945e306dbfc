#include "zrgui/ZRRichEditCtrl.h"

#include "common/PatternFinders.h"
#include "zrgui/ZRLinkHighlighter.h"
#include "zrgui/ZRTabOrder.h"
#include "zrgui/ZRUrlOpener.h"

#include <QAbstractTextDocumentLayout>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollBar>
#include <QTextBlock>

#include <algorithm>
#include <string_view>
#include <utility>

namespace zrgui {

namespace {

// The document's own line breaks (paragraph and line separators) and those of stored text, as "\n". In
// place, in one pass: a long note is not copied once per kind of break.
QString withNewLines(QString text)
{
    QChar* out = text.data();
    const QChar* const end = out + text.size();
    for (const QChar* in = out; in != end; ++in) {
        const QChar c = *in;
        if (c == QLatin1Char('\r') && in + 1 != end && in[1] == QLatin1Char('\n'))
            ++in;
        const bool lineBreak = c == QLatin1Char('\r') || c == QChar::ParagraphSeparator || c == QChar::LineSeparator;
        *out++ = lineBreak ? QChar(QLatin1Char('\n')) : c;
    }
    text.truncate(out - text.constData());
    return text;
}

// Appends text whose line breaks are "\n" with each of them as "\r\n".
void appendWithCrLf(std::wstring& stored, std::wstring_view text)
{
    for (const wchar_t c : text) {
        if (c == L'\n')
            stored += L"\r\n";
        else
            stored += c;
    }
}

} // namespace

ZRRichEditCtrl::ZRRichEditCtrl(QWidget* parent)
    : QTextEdit(parent), m_pHighlighter(new ZRLinkHighlighter(document(), palette().color(QPalette::Link)))
{
    setAcceptRichText(false);
    viewport()->setMouseTracking(true);
}

void ZRRichEditCtrl::setMultiLine(bool multiLine)
{
    m_bMultiLine = multiLine;
    setLineWrapMode(multiLine ? WidgetWidth : NoWrap);
    setVerticalScrollBarPolicy(multiLine ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(multiLine ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    fitLineIntoView();
}

void ZRRichEditCtrl::fitLineIntoView()
{
    // Qt's margin around the text, kept where the line fits with it.
    constexpr int DOCUMENT_MARGIN = 4;
    if (m_bMultiLine) {
        document()->setDocumentMargin(DOCUMENT_MARGIN);
        return;
    }
    // The line stands in the middle of a low field, not on its bottom edge until the first key scrolls it up.
    const int spare = viewport()->height() - fontMetrics().height();
    document()->setDocumentMargin(std::clamp(spare / 2, 0, DOCUMENT_MARGIN));
}

void ZRRichEditCtrl::resizeEvent(QResizeEvent* event)
{
    QTextEdit::resizeEvent(event);
    fitLineIntoView();
}

void ZRRichEditCtrl::changeEvent(QEvent* event)
{
    QTextEdit::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        fitLineIntoView();
}

QString ZRRichEditCtrl::acceptedText(QString text) const
{
    text = withNewLines(std::move(text));
    const qsizetype lineEnd = text.indexOf(QLatin1Char('\n'));
    if (!m_bMultiLine && lineEnd >= 0)
        text.truncate(lineEnd);
    return text;
}

std::wstring ZRRichEditCtrl::getWindowText() const
{
    // Read block by block into the result: a long note is not held again as one whole QString on the way. A
    // block holds no CR or LF (they start blocks), so no "\r\n" is split between two of them.
    // The blocks' raw text keeps what plain text would change (a non-breaking space stays one).
    const QTextDocument& text = *document();
    std::wstring stored;
    stored.reserve(static_cast<size_t>(text.characterCount()) + static_cast<size_t>(text.blockCount()));
    std::wstring line;
    const QTextBlock first = text.begin();
    for (QTextBlock block = first; block.isValid(); block = block.next()) {
        if (block != first)
            stored += L"\r\n";
        const QString blockText = withNewLines(block.text());
        line.resize(static_cast<size_t>(blockText.size()));
        line.resize(static_cast<size_t>(blockText.toWCharArray(line.data())));
        appendWithCrLf(stored, line);
    }
    return stored;
}

void ZRRichEditCtrl::setWindowText(std::wstring text)
{
    if (text.empty())
        return;
    const QString accepted = acceptedText(QString::fromStdWString(text));
    // The given text goes before the document is built, so a long note is not held three times over.
    std::wstring().swap(text);
    setPlainText(accepted);
}

QString ZRRichEditCtrl::linkAt(const QPoint& point) const
{
    const QPointF documentPoint = QPointF(point) + QPointF(horizontalScrollBar()->value(), verticalScrollBar()->value());
    const int position = document()->documentLayout()->hitTest(documentPoint, Qt::ExactHit);
    if (position < 0)
        return QString();
    const QTextBlock block = document()->findBlock(position);
    const int offset = position - block.position();
    for (const ZRLinkHighlighter::Link& link : ZRLinkHighlighter::findLinks(block.text()))
        if (offset >= link.start && offset < link.start + link.length)
            return link.text;
    return QString();
}

void ZRRichEditCtrl::openLink(const QString& link)
{
    QString url = link;
    if (zrcommon::matchesPattern(link.toStdWString(), zrcommon::EMAIL_PATTERN, false))
        url.prepend(QStringLiteral("mailto:"));
    else if (link.startsWith(QStringLiteral("www."), Qt::CaseInsensitive))
        // The desktop opens a web address only with its scheme.
        url.prepend(QStringLiteral("http://"));
    ZRUrlOpener::current().open(url);
}

bool ZRRichEditCtrl::canInsertFromMimeData(const QMimeData* source) const
{
    return source->hasText();
}

void ZRRichEditCtrl::insertFromMimeData(const QMimeData* source)
{
    if (source->hasText())
        textCursor().insertText(acceptedText(source->text()), QTextCharFormat());
}

void ZRRichEditCtrl::keyPressEvent(QKeyEvent* event)
{
    const bool tab = event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab;
    if (tab && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) && (focusPolicy() & Qt::TabFocus)) {
        const bool forward = event->key() == Qt::Key_Tab && !(event->modifiers() & Qt::ShiftModifier);
        if (QWidget* next = getNextWndInTabOrder(this, forward))
            next->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        event->accept();
        return;
    }
    if (!m_bMultiLine && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        event->ignore();
        return;
    }
    QTextEdit::keyPressEvent(event);
}

void ZRRichEditCtrl::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::RightButton) {
        // The context menu follows; the caret stays where it is.
        event->accept();
        return;
    }
    if (event->button() == Qt::LeftButton) {
        const QString link = linkAt(event->position().toPoint());
        if (!link.isEmpty()) {
            event->accept();
            openLink(link);
            return;
        }
    }
    QTextEdit::mousePressEvent(event);
}

void ZRRichEditCtrl::mouseMoveEvent(QMouseEvent* event)
{
    viewport()->setCursor(linkAt(event->position().toPoint()).isEmpty() ? Qt::IBeamCursor : Qt::PointingHandCursor);
    QTextEdit::mouseMoveEvent(event);
}

void ZRRichEditCtrl::contextMenuEvent(QContextMenuEvent* event)
{
    const bool selection = textCursor().hasSelection();
    QMenu menu;
    QAction* undoAction = menu.addAction(QStringLiteral("Undo"));
    undoAction->setEnabled(document()->isUndoAvailable());
    menu.addSeparator();
    QAction* copyAction = menu.addAction(QStringLiteral("Copy"));
    copyAction->setEnabled(selection);
    QAction* cutAction = menu.addAction(QStringLiteral("Cut"));
    cutAction->setEnabled(selection);
    QAction* pasteAction = menu.addAction(QStringLiteral("Paste"));
    pasteAction->setEnabled(canPaste());

    QPointer<ZRRichEditCtrl> self(this);
    QAction* chosen = menu.exec(event->globalPos());
    // The menu's loop may have closed the form.
    if (!self || !chosen)
        return;
    if (chosen == undoAction)
        undo();
    else if (chosen == copyAction)
        copy();
    else if (chosen == cutAction)
        cut();
    else if (chosen == pasteAction)
        paste();
}

} // namespace zrgui
