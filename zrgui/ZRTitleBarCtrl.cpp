#include "zrgui/ZRTitleBarCtrl.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>

namespace zrgui {

namespace {

QFont standardTitleFont()
{
    QFont font = QApplication::font();
    font.setPixelSize(12);
    font.setBold(true);
    return font;
}

} // namespace

ZRTitleBarCtrl::ZRTitleBarCtrl(QWidget* parent)
    : QWidget(parent), m_pCaption(new QLabel(this)), m_TitleFont(standardTitleFont())
{
    // The gradient shows through the caption.
    m_pCaption->setAutoFillBackground(false);
    m_pCaption->setAttribute(Qt::WA_TranslucentBackground);
    m_pCaption->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_pCaption->setFont(m_TitleFont);
    // Captions carry names from the database: read as HTML, a form named with nested tables held the window.
    m_pCaption->setTextFormat(Qt::PlainText);
}

ZRTitleBarCtrl::~ZRTitleBarCtrl() = default;

void ZRTitleBarCtrl::setFont(const QFont* font)
{
    if (font == nullptr)
        return;
    m_TitleFont = *font;
    m_pCaption->setFont(m_TitleFont);
    updateGeometry();
}

void ZRTitleBarCtrl::setText(const QString& text)
{
    // One repaint for the new text, not one per step of the label's change.
    setUpdatesEnabled(false);
    m_pCaption->setText(text);
    setUpdatesEnabled(true);
}

QString ZRTitleBarCtrl::text() const
{
    return m_pCaption->text();
}

int ZRTitleBarCtrl::getHeight() const
{
    return QFontMetrics(m_TitleFont, this).height() + 6;
}

QSize ZRTitleBarCtrl::sizeHint() const
{
    return {m_pCaption->sizeHint().width() + 2, getHeight()};
}

void ZRTitleBarCtrl::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_pCaption->setGeometry(2, 0, qMax(0, width() - 2), height());
}

void ZRTitleBarCtrl::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QLinearGradient gradient(0, 0, 0, height());
    gradient.setColorAt(0, palette().color(QPalette::Button));
    gradient.setColorAt(1, palette().color(QPalette::Dark));
    painter.fillRect(rect(), gradient);
}

} // namespace zrgui
