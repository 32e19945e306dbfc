#include "zrgui/listctrl/ZRListCellDelegate.h"

#include "zrgui/listctrl/ZRCellCheckBox.h"
#include "zrgui/listctrl/ZRListCtrl.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>

namespace zrlistctrl {

ZRListCellDelegate::ZRListCellDelegate(ZRListCtrl* list) : QStyledItemDelegate(list), m_pList(list) {}

void ZRListCellDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    const ZRCell* cell = m_pList->getCellHandler(index.row(), index.column());
    if (cell == nullptr)
        return;
    const QColor text = cell->getTextColor();
    if (text.isValid()) {
        option->palette.setColor(QPalette::Text, text);
        option->palette.setColor(QPalette::HighlightedText, text);
    }
    const QColor background = cell->getBkgndColor();
    if (background.isValid())
        option->backgroundBrush = background;
}

void ZRListCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyledItemDelegate::paint(painter, option, index);
    const auto* box = dynamic_cast<const ZRCellCheckBox*>(m_pList->getCellHandler(index.row(), index.column()));
    if (box == nullptr)
        return;
    const QRect rect = ZRCellCheckBox::boxRect(option.rect);
    if (rect.isEmpty())
        return;
    QStyleOptionButton button;
    button.rect = rect;
    button.state = box->getValueInt() != 0 ? QStyle::State_On : QStyle::State_Off;
    button.palette = option.palette;
    if (box->isEnabled())
        button.state |= QStyle::State_Enabled;
    else
        button.palette.setCurrentColorGroup(QPalette::Disabled);
    const QWidget* widget = option.widget;
    QStyle* style = widget != nullptr ? widget->style() : QApplication::style();
    style->drawPrimitive(QStyle::PE_IndicatorCheckBox, &button, painter, widget);
}

bool ZRListCellDelegate::editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                                     const QModelIndex& index)
{
    auto* box = dynamic_cast<ZRCellCheckBox*>(m_pList->getCellHandler(index.row(), index.column()));
    if (box == nullptr || event->type() != QEvent::MouseButtonRelease)
        return QStyledItemDelegate::editorEvent(event, model, option, index);
    const auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() != Qt::LeftButton || !box->isEnabled()
        || !ZRCellCheckBox::boxRect(option.rect).contains(mouse->position().toPoint()))
        return false;
    box->setValue(box->getValueInt() != 0 ? 0 : 1);
    m_pList->viewport()->update(option.rect);
    return false;
}

} // namespace zrlistctrl
