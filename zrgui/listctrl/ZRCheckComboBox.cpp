/*
 * Keeps a check state in each item's data and draws the closed combo from those states instead of
 * from the current item. While the list is open, an event filter on the view and its viewport
 * turns clicks and the space bar into toggles and holds back what would choose an item. SetCheck
 * changes a state silently; only toggle, the user's path, also emits checkToggled. showPopup sizes
 * the list before the base class opens it and moves it onto the screen afterwards.
 */
#include "zrgui/listctrl/ZRCheckComboBox.h"

#include "zrgui/ZRScreenFit.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QLocale>
#include <QMouseEvent>
#include <QScreen>
#include <QStandardItemModel>
#include <QStyleOptionComboBox>
#include <QStyledItemDelegate>
#include <QStylePainter>

#include <algorithm>

namespace zrlistctrl {

namespace {

// Shared by the delegate and showPopup, so that the height computed for the list matches the rows
// drawn in it.
int rowHeight(const QFontMetrics& metrics)
{
    return metrics.height() + metrics.leading() + 2;
}

// List rows of the text height plus the font's leading and two pixels.
class CheckItemDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        return QSize(QStyledItemDelegate::sizeHint(option, index).width(), rowHeight(option.fontMetrics));
    }
};

} // namespace

ZRCheckComboBox::ZRCheckComboBox(QWidget* parent) : QComboBox(parent)
{
    setItemDelegate(new CheckItemDelegate(this));
    // Every item shows a box from the start; the user toggles it through the list's filter below, not
    // through the view's own check handling.
    connect(model(), &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex&, int first, int last) {
        // The connection is to the model present at construction; a model set later would not get
        // its boxes from here.
        for (int row = first; row <= last; ++row)
            setItemData(row, Qt::Unchecked, Qt::CheckStateRole);
    });
    // view() makes the popup, whose own filters are installed first; ours run before them.
    view()->viewport()->installEventFilter(this);
    // Keys arrive at the view, mouse events at its viewport, so both are watched.
    view()->installEventFilter(this);
}

int ZRCheckComboBox::GetCheck(int index) const
{
    return itemData(index, Qt::CheckStateRole).toInt() == Qt::Checked ? 1 : 0;
}

void ZRCheckComboBox::SetCheck(int index, int checked)
{
    if (index < 0 || index >= count())
        return;
    setItemData(index, checked ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
    // The closed combo's text depends on every item's check, not just the current item's, so it is
    // repainted here.
    update();
}

void ZRCheckComboBox::SelectAll(int checked)
{
    for (int index = 0; index < count(); ++index)
        SetCheck(index, checked);
}

QString ZRCheckComboBox::listSeparator(const QLocale& locale)
{
    // A locale that writes 1,5 gives "A; B", one that writes 1.5 gives "A, B".
    return locale.decimalPoint() == QStringLiteral(",") ? QStringLiteral("; ") : QStringLiteral(", ");
}

QString ZRCheckComboBox::getDisplayText() const
{
    QStringList checked;
    for (int index = 0; index < count(); ++index)
        if (GetCheck(index))
            checked.append(itemText(index));
    return checked.join(listSeparator(QLocale()));
}

int ZRCheckComboBox::dropHeight(int itemHeight, int itemCount, int top, int bottom, int screenHeight)
{
    // With rows of 20, ten items want 240 and two items want 80.
    const int wanted = itemCount < 3 ? itemHeight * 4 : itemHeight * (itemCount + 2);
    // The full height is taken at once only if it fits both above and below the combo.
    if (top - wanted >= 0 && bottom + wanted <= screenHeight)
        return wanted;
    // Guards the divisions below.
    if (itemHeight <= 0)
        return wanted;
    // The roomier side decides, in whole rows. With rows of 20, ten items, top 100, bottom 120 and
    // a screen of 300, there is room for 5 rows above and 9 below, so the result is min(240, 180)
    // = 180.
    const int rows = std::max(top / itemHeight, (screenHeight - bottom) / itemHeight);
    return std::min(wanted, rows * itemHeight);
}

void ZRCheckComboBox::showPopup()
{
    const QRect frame = QRect(mapToGlobal(QPoint(0, 0)), size());
    const QRect available = screen() ? screen()->availableGeometry() : frame;
    const QFontMetrics metrics(font());
    // Room beside the text for the check box and a scroll bar.
    const int extra = style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, this)
                      + style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    int widest = 0;
    for (int index = 0; index < count(); ++index)
        widest = std::max(widest, metrics.horizontalAdvance(itemText(index)) + extra);
    QWidget* popup = view()->parentWidget();
    // One digit's width is added as a margin, and the screen's available width is the limit.
    popup->setMinimumWidth(std::min(widest + metrics.horizontalAdvance(QLatin1Char('0')), available.width()));

    const int row = rowHeight(metrics);
    const int screenHeight = screen() ? screen()->geometry().height() : frame.bottom();
    // A height of 180 with rows of 20 gives 180 / 20 - 1 = 8 visible items; with no room at all
    // the list still shows one.
    const int height = dropHeight(row, count(), frame.top(), frame.top() + frame.height(), screenHeight);
    // The height counts the closed combo's own row as well.
    setMaxVisibleItems(std::max(1, height / row - 1));
    QComboBox::showPopup();
    // Qt places a list that is wider or longer than the room beside the combo partly off the screen.
    popup->setGeometry(zrgui::fitIntoArea(popup->geometry(), available));
}

void ZRCheckComboBox::toggle(int index)
{
    if (index < 0 || index >= count())
        return;
    // The state changes before the signal, so a slot already reads the new check.
    SetCheck(index, !GetCheck(index));
    emit checkToggled(index);
}

bool ZRCheckComboBox::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == view()->viewport()) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        // The second press of a fast pair arrives as a double click; counting it makes two quick
        // clicks toggle twice.
        case QEvent::MouseButtonDblClick: {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() == Qt::LeftButton)
                toggle(view()->indexAt(mouse->position().toPoint()).row());
            // The press still goes on to the base class and the view. A click below the last item
            // gives row -1, which toggle ignores.
            break;
        }
        case QEvent::MouseButtonRelease:
            // The release would close the list.
            return true;
        default:
            break;
        }
    } else if (watched == view() && (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride)) {
        const bool press = event->type() == QEvent::KeyPress;
        switch (static_cast<QKeyEvent*>(event)->key()) {
        case Qt::Key_Space:
            if (press)
                toggle(view()->currentIndex().row());
            // One key stroke can arrive as a ShortcutOverride and then as a KeyPress. Only the
            // KeyPress toggles and is consumed, so the item changes once.
            return press;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // Closing the list chooses nothing: the combo's selection stays.
            hidePopup();
            event->accept();
            return true;
        default:
            break;
        }
    }
    return QComboBox::eventFilter(watched, event);
}

void ZRCheckComboBox::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    // The base class would show the current item's text and icon here.
    option.currentText = getDisplayText();
    option.currentIcon = QIcon();
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}

} // namespace zrlistctrl
