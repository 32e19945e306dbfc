/*
 * Cuts bitmap strips into button icons and, when wrapping is on, places the buttons itself.
 * Setting a strip stores its pictures by kind and hands them to the actions in order; adding an
 * action hands them out again, so strips and actions may come in either order. Wrapping rests on
 * one calculation from a width to rectangles: the size hints measure its result, and the layout
 * pass applies it at the real width. That pass runs again after changes to the actions, the
 * toolbar's size or the layout.
 */
#include "zrgui/ZRTrueColorToolBar.h"

#include "zrgui/ZRResources.h"

#include <QAction>
#include <QActionEvent>
#include <QIcon>
#include <QImage>
#include <QLayout>
#include <QStyle>
#include <QToolButton>
#include <QWidgetAction>

#include <algorithm>
#include <iterator>

namespace zrgui {

namespace {

// Marks the actions whose icon this toolbar made, so that icons the caller set (theme icons) stay.
const char* const stripIconProperty = "zrguiStripIcon";

std::vector<QPixmap> cutStrip(const QImage& strip, int buttonWidth)
{
    // A bottom-up bitmap's first pixel: the bottom-left one.
    const QRgb transparent = strip.pixel(0, strip.height() - 1) & RGB_MASK;
    // This format has 32 bits a pixel with alpha, so a line can be read as QRgb and writing 0
    // makes a pixel fully transparent. The comparison masks alpha out, because opaque pixels carry
    // 255 there.
    QImage masked = strip.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < masked.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(masked.scanLine(y));
        for (int x = 0; x < masked.width(); ++x) {
            if ((line[x] & RGB_MASK) == transparent)
                line[x] = 0;
        }
    }
    std::vector<QPixmap> images;
    // The division drops columns that do not fill a button: a strip 50 wide cut at 16 gives 3
    // images and leaves out the last 2 columns.
    for (int i = 0; i < strip.width() / buttonWidth; ++i)
        images.push_back(QPixmap::fromImage(masked.copy(i * buttonWidth, 0, buttonWidth, strip.height())));
    return images;
}

// A button's size on the toolbar: what it asks for, within the limits it was given (initTexts fixes them).
QSize placedSize(const QWidget& button)
{
    return button.sizeHint().expandedTo(button.minimumSize()).boundedTo(button.maximumSize());
}

} // namespace

ZRTrueColorToolBar::ZRTrueColorToolBar(QWidget* parent) : QToolBar(parent) {}

ZRTrueColorToolBar::~ZRTrueColorToolBar() = default;

bool ZRTrueColorToolBar::loadTrueColorToolBar(int buttonWidth, unsigned normalBitmap, unsigned hotBitmap,
                                              unsigned disabledBitmap)
{
    // The normal strip goes first because applyImages gives an action no strip icon without a
    // normal image. An id of 0 skips a hot or disabled strip and leaves earlier images of that
    // kind in place.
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
    // The width check above guarantees at least one image, which front() below relies on.
    m_Images[static_cast<int>(kind)] = cutStrip(strip, buttonWidth);
    if (kind == ImageKind::Normal)
        setIconSize(m_Images[0].front().size());
    applyImages();
    return true;
}

void ZRTrueColorToolBar::actionEvent(QActionEvent* event)
{
    // The base runs first so that a new action's widget exists when the buttons are placed.
    // applyImages sets icons, which sends further action events here, but those are not
    // ActionAdded and so do not start it again.
    QToolBar::actionEvent(event);
    if (event->type() == QEvent::ActionAdded)
        applyImages();
    if (m_bWrapable) {
        updateGeometry();
        layoutWrapped();
    }
}

void ZRTrueColorToolBar::setWrapable(bool wrapable)
{
    m_bWrapable = wrapable;
    // The toolbar's own layout keeps one row and folds the rest behind its extension button: a wrapable
    // toolbar places its buttons itself.
    layout()->setEnabled(!wrapable);
    updateGeometry();
    // Going back to one row needs the layout enabled beforehand, since activate() does nothing on
    // a disabled one.
    if (wrapable)
        layoutWrapped();
    else
        layout()->activate();
}

int ZRTrueColorToolBar::itemMargin() const
{
    return style()->pixelMetric(QStyle::PM_ToolBarItemMargin, nullptr, this) +
           style()->pixelMetric(QStyle::PM_ToolBarFrameWidth, nullptr, this);
}

std::vector<QRect> ZRTrueColorToolBar::wrappedPlaces(int width) const
{
    const QList<QAction*> items = actions();
    const int margin = itemMargin();
    const int spacing = style()->pixelMetric(QStyle::PM_ToolBarItemSpacing, nullptr, this);
    const int available = width - 2 * margin;
    const auto sizeOf = [&](qsizetype index) { return placedSize(*widgetForAction(items[index])); };

    const auto widthOf = [&](const std::vector<qsizetype>& row) {
        // Starts one spacing below zero because the loop adds a spacing for each item: two items
        // of 30 with a spacing of 4 give -4 + 34 + 34 = 64.
        int total = -spacing;
        for (qsizetype index : row)
            total += spacing + sizeOf(index).width();
        return total;
    };

    // Each row holds indexes of items; no row starts with a separator.
    std::vector<std::vector<qsizetype>> rows(1);
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (!items[i]->isVisible() || widgetForAction(items[i]) == nullptr)
            continue;
        std::vector<qsizetype>& row = rows.back();
        const bool separator = items[i]->isSeparator();
        if (row.empty() && separator)
            continue;
        // A button alone on its row is accepted even when too wide, so the retries end. With 100
        // available, no spacing, buttons of 30 and a separator of 6, the row A B | C takes 96 and
        // D would make it 126: A B stays, C opens the next row, and D fits there at 60.
        if (!row.empty() && !separator && widthOf(row) + spacing + sizeOf(i).width() > available) {
            // The buttons after the rightmost separator go on with this one; the separator itself goes.
            std::vector<qsizetype> carried;
            const auto lastSeparator = std::find_if(row.rbegin(), row.rend(),
                                                    [&](qsizetype index) { return items[index]->isSeparator(); });
            if (lastSeparator != row.rend()) {
                const auto at = std::prev(lastSeparator.base());
                carried.assign(std::next(at), row.end());
                row.erase(at, row.end());
            }
            // Growing the vector can invalidate the reference row, so it is not used after this.
            // Stepping i back tries the same button again on the new row.
            rows.push_back(std::move(carried));
            --i;
            continue;
        }
        row.push_back(i);
    }

    // One entry per action, in the order of actions(), so that layoutWrapped can use the same
    // index. Actions that got no row keep an empty rectangle.
    std::vector<QRect> places(static_cast<size_t>(items.size()));
    int y = margin;
    for (const std::vector<qsizetype>& row : rows) {
        int height = 0;
        for (qsizetype index : row)
            height = std::max(height, sizeOf(index).height());
        int x = margin;
        for (qsizetype index : row) {
            const QSize size = sizeOf(index);
            // A separator stretches over the height of its row, while a button keeps its own
            // height.
            const int placedHeight = items[index]->isSeparator() ? height : size.height();
            places[static_cast<size_t>(index)] = QRect(x, y, size.width(), placedHeight);
            x += size.width() + spacing;
        }
        y += height;
    }
    return places;
}

void ZRTrueColorToolBar::layoutWrapped()
{
    const QList<QAction*> items = actions();
    const std::vector<QRect> places = wrappedPlaces(width());
    for (qsizetype i = 0; i < items.size(); ++i) {
        QWidget* widget = widgetForAction(items[i]);
        if (widget == nullptr)
            continue;
        const QRect& place = places[static_cast<size_t>(i)];
        // Visibility is set on the widget and not on the action, so a separator dropped at one
        // width can come back at another.
        if (!place.isEmpty())
            widget->setGeometry(place);
        widget->setVisible(!place.isEmpty());
    }
}

QSize ZRTrueColorToolBar::wrappedSize(int width) const
{
    QRect bounds;
    for (const QRect& place : wrappedPlaces(width))
        bounds |= place;
    // QRect::right() is x + width - 1, hence the + 1: with a margin of 2, a button 20 wide at x 2
    // has right() 21, giving a width of 24. With nothing placed, right() is -1 and just the margin
    // remains.
    const int margin = itemMargin();
    return {bounds.right() + 1 + margin, bounds.bottom() + 1 + margin};
}

QSize ZRTrueColorToolBar::sizeHint() const
{
    // Every button on one row.
    return m_bWrapable ? wrappedSize(QWIDGETSIZE_MAX) : QToolBar::sizeHint();
}

QSize ZRTrueColorToolBar::minimumSizeHint() const
{
    // As narrow as the widest button.
    return m_bWrapable ? QSize(wrappedSize(0).width(), sizeHint().height()) : QToolBar::minimumSizeHint();
}

bool ZRTrueColorToolBar::hasHeightForWidth() const
{
    return m_bWrapable || QToolBar::hasHeightForWidth();
}

int ZRTrueColorToolBar::heightForWidth(int width) const
{
    return m_bWrapable ? wrappedSize(width).height() : QToolBar::heightForWidth(width);
}

bool ZRTrueColorToolBar::event(QEvent* event)
{
    const bool handled = QToolBar::event(event);
    if (m_bWrapable && (event->type() == QEvent::LayoutRequest || event->type() == QEvent::Show))
        layoutWrapped();
    return handled;
}

void ZRTrueColorToolBar::resizeEvent(QResizeEvent* event)
{
    QToolBar::resizeEvent(event);
    if (m_bWrapable)
        layoutWrapped();
}

void ZRTrueColorToolBar::applyImages()
{
    size_t index = 0;
    for (QAction* action : actions()) {
        // A control placed on the toolbar stands in a separator's slot: it takes no picture of the strip.
        if (action->isSeparator() || qobject_cast<QWidgetAction*>(action) != nullptr)
            continue;
        // Counted before the icon check, so an action with its own icon still uses up its picture
        // and the later ones stay aligned with the strip. For button, separator, button, the
        // second button takes image 1.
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
        // The mark lets a later strip replace this icon; without it the icon would pass for one
        // set by the caller.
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
        // Section 1 onwards is everything after the first break: "Open a file\nOpen" gives "Open".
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
    // A second pass, because the common size is known only after every button was measured: hints
    // of 40x38 and 52x30 make all buttons 52x38.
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
        // Margins and spacing are not added: three buttons of 24x22 give 72x26, and a toolbar
        // without widgets gives 0x4.
        const QSize size = placedSize(*button);
        width += size.width();
        height = qMax(height, size.height());
    }
    return {width, height + 4};
}

} // namespace zrgui
