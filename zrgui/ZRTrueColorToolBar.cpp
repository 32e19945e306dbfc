#include "zrgui/ZRTrueColorToolBar.h"

#include "zrgui/ZRResources.h"

#include <QAction>
#include <QActionEvent>
#include <QIcon>
#include <QImage>
#include <QToolButton>
#include <QWidgetAction>

namespace zrgui {

namespace {

// Marks the actions whose icon this toolbar made, so that icons the caller set (theme icons) stay.
const char* const stripIconProperty = "zrguiStripIcon";

std::vector<QPixmap> cutStrip(const QImage& strip, int buttonWidth)
{
    // A bottom-up bitmap's first pixel: the bottom-left one.
    const QRgb transparent = strip.pixel(0, strip.height() - 1) & RGB_MASK;
    QImage masked = strip.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < masked.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(masked.scanLine(y));
        for (int x = 0; x < masked.width(); ++x) {
            if ((line[x] & RGB_MASK) == transparent)
                line[x] = 0;
        }
    }
    std::vector<QPixmap> images;
    for (int i = 0; i < strip.width() / buttonWidth; ++i)
        images.push_back(QPixmap::fromImage(masked.copy(i * buttonWidth, 0, buttonWidth, strip.height())));
    return images;
}

} // namespace

ZRTrueColorToolBar::ZRTrueColorToolBar(QWidget* parent) : QToolBar(parent) {}

ZRTrueColorToolBar::~ZRTrueColorToolBar() = default;

bool ZRTrueColorToolBar::loadTrueColorToolBar(int buttonWidth, unsigned normalBitmap, unsigned hotBitmap,
                                              unsigned disabledBitmap)
{
    if (!setTrueColorToolBar(ImageKind::Normal, normalBitmap, buttonWidth))
        return false;
    if (hotBitmap != 0 && !setTrueColorToolBar(ImageKind::Hot, hotBitmap, buttonWidth))
        return false;
    return disabledBitmap == 0 || setTrueColorToolBar(ImageKind::Disabled, disabledBitmap, buttonWidth);
}

bool ZRTrueColorToolBar::setTrueColorToolBar(ImageKind kind, unsigned bitmapId, int buttonWidth)
{
    // A width of 0 or less cannot cut a strip into buttons.
    if (buttonWidth <= 0)
        return false;
    const QImage strip = ZRResources::loadBitmap(bitmapId);
    if (strip.isNull() || strip.width() < buttonWidth)
        return false;
    m_Images[static_cast<int>(kind)] = cutStrip(strip, buttonWidth);
    if (kind == ImageKind::Normal)
        setIconSize(m_Images[0].front().size());
    applyImages();
    return true;
}

void ZRTrueColorToolBar::actionEvent(QActionEvent* event)
{
    QToolBar::actionEvent(event);
    if (event->type() == QEvent::ActionAdded)
        applyImages();
}

void ZRTrueColorToolBar::applyImages()
{
    size_t index = 0;
    for (QAction* action : actions()) {
        // A control placed on the toolbar stands in a separator's slot: it takes no picture of the strip.
        if (action->isSeparator() || qobject_cast<QWidgetAction*>(action) != nullptr)
            continue;
        const size_t image = index++;
        if (!action->icon().isNull() && !action->property(stripIconProperty).toBool())
            continue;
        if (image >= m_Images[0].size())
            continue;
        QIcon icon(m_Images[0][image]);
        if (image < m_Images[1].size())
            icon.addPixmap(m_Images[1][image], QIcon::Active);
        if (image < m_Images[2].size())
            icon.addPixmap(m_Images[2][image], QIcon::Disabled);
        action->setIcon(icon);
        action->setProperty(stripIconProperty, true);
    }
}

void ZRTrueColorToolBar::initTexts()
{
    QSize largest(0, 0);
    for (QAction* action : actions()) {
        auto* button = qobject_cast<QToolButton*>(widgetForAction(action));
        if (button == nullptr)
            continue;
        QString text;
        const unsigned id = action->data().toUInt();
        if (ZRResources::loadString(id, text) && text.contains(QLatin1Char('\n')))
            text = text.section(QLatin1Char('\n'), 1);
        else
            text.clear();
        // An empty icon text would fall back to the action's text, so a button without a name shows none.
        action->setIconText(text);
        button->setToolButtonStyle(text.isEmpty() ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextUnderIcon);
        button->setMinimumSize(0, 0);
        button->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        largest = largest.expandedTo(button->sizeHint());
    }
    for (QAction* action : actions()) {
        if (auto* button = qobject_cast<QToolButton*>(widgetForAction(action)))
            button->setFixedSize(largest);
    }
    if (!m_Images[0].empty())
        setIconSize(m_Images[0].front().size());
}

QSize ZRTrueColorToolBar::getSize() const
{
    int width = 0;
    int height = 0;
    for (QAction* action : actions()) {
        const QWidget* button = widgetForAction(action);
        if (button == nullptr)
            continue;
        const QSize size = button->sizeHint().expandedTo(button->minimumSize()).boundedTo(button->maximumSize());
        width += size.width();
        height = qMax(height, size.height());
    }
    return {width, height + 4};
}

} // namespace zrgui
