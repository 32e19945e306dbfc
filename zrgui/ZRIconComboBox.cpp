/*
 * Draws the items of a combo box itself, so that the open list and the closed field look alike:
 * both use drawItem(), the list through ItemDelegate and the field from paintEvent(). Icon and
 * bold flag are stored in the item model by SetIcon() and SetItemBold() and read back when
 * painting. itemHeight() is shared by the delegate and showPopup(), which keeps the popup's size
 * in step with its rows.
 */
#include "zrgui/ZRIconComboBox.h"

#include "zrgui/ZRResources.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QScreen>
#include <QStyleOptionComboBox>
#include <QStyledItemDelegate>
#include <QStylePainter>

namespace zrgui {

namespace {

// A role of its own, apart from Qt::UserRole, where QComboBox keeps an item's user data by
// default.
constexpr int boldRole = Qt::UserRole + 0x5A1;
constexpr int iconSide = 16;
// Counted from the inner rectangle: in an item at x = 0 the icon covers 1 to 16 and the text
// starts at 20.
constexpr int textIndent = 19;

// One item as the list and the selection field draw it: background, the icon at the top-left corner of the
// rectangle less 1 pixel left and right, the text 19 pixels in, vertically centred.
void drawItem(QPainter* painter, const QRect& rect, const QModelIndex& index, const QFont& font,
              const QPalette& palette, bool selected)
{
    // Fixed to the active group, so the item colours stay the same in an inactive window or a
    // disabled box.
    const QPalette::ColorGroup group = QPalette::Active;
    // The list's painter goes on to other rows, so the font and pen set here must not stay behind.
    painter->save();
    painter->fillRect(rect, palette.color(group, selected ? QPalette::Highlight : QPalette::Base));
    const QRect inner = rect.adjusted(1, 0, -1, 0);
    const QIcon icon = index.data(Qt::DecorationRole).value<QIcon>();
    if (!icon.isNull())
        icon.paint(painter, QRect(inner.topLeft(), QSize(iconSide, iconSide)));
    QFont textFont = font;
    if (index.data(boldRole).toBool())
        textFont.setWeight(QFont::Bold);
    painter->setFont(textFont);
    painter->setPen(palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text));
    painter->drawText(inner.adjusted(textIndent, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                      index.data(Qt::DisplayRole).toString());
    painter->restore();
}

} // namespace

class ZRIconComboBox::ItemDelegate : public QStyledItemDelegate {
public:
    explicit ItemDelegate(ZRIconComboBox* combo) : QStyledItemDelegate(combo), m_pCombo(combo) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        drawItem(painter, option.rect, index, m_pCombo->font(), m_pCombo->palette(),
                 (option.state & QStyle::State_Selected) != 0);
    }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // The height replaces the base class's hint, because showPopup() counts rows of exactly
        // itemHeight().
        return {QStyledItemDelegate::sizeHint(option, index).width() + textIndent, m_pCombo->itemHeight()};
    }

private:
    ZRIconComboBox* m_pCombo;
};

ZRIconComboBox::ZRIconComboBox(QWidget* parent) : QComboBox(parent)
{
    setItemDelegate(new ItemDelegate(this));
    setIconSize(QSize(iconSide, iconSide));
}

ZRIconComboBox::~ZRIconComboBox() = default;

void ZRIconComboBox::SetIcon(int item, unsigned iconId)
{
    const QIcon icon = ZRResources::loadIcon(iconId);
    // A null icon clears the item's picture; drawItem() then leaves its place empty and the text
    // does not move.
    setItemIcon(item, icon.isNull() ? QIcon() : QIcon(icon.pixmap(iconSide, iconSide)));
    update();
}

void ZRIconComboBox::SetItemBold(int item, bool bold)
{
    setItemData(item, bold, boldRole);
    update();
}

bool ZRIconComboBox::isItemBold(int item) const
{
    return itemData(item, boldRole).toBool();
}

int ZRIconComboBox::itemHeight() const
{
    const QFontMetrics metrics(font());
    // The taller of text line and icon, plus 2: a font height of 14 with leading 1 gives max(15,
    // 16) + 2 = 18.
    return qMax(metrics.height() + metrics.leading(), iconSide) + 2;
}

void ZRIconComboBox::showPopup()
{
    // Qt opens and places the popup first; the geometry set at the end replaces its choice.
    QComboBox::showPopup();
    QWidget* popup = view()->window();
    if (popup == nullptr || popup == window())
        return;
    const int rowHeight = itemHeight();
    // Under three items the list gets four rows, otherwise two more than it has: at 18 pixels a
    // row, 2 items need 72 and 5 items need 126.
    const int needed = rowHeight * (count() < 3 ? 4 : count() + 2);
    const QScreen* screen = this->screen();
    const QRect available = screen != nullptr ? screen->availableGeometry() : QRect();
    const QRect combo(mapToGlobal(QPoint(0, 0)), size());
    const int above = combo.top() - available.top();
    // QRect::bottom() is the last pixel inside, hence + 1 on both sides: 1079 and 899 leave 1080 -
    // 900 = 180 pixels.
    const int below = available.bottom() + 1 - (combo.bottom() + 1);
    int height = needed;
    // Cuts the list to whole rows on the roomier side. With rows of 18, 360 needed, 700 above and
    // 180 below, the limit is 18 * max(38, 10) = 684, so all 360 stay; they do not fit below, and
    // the popup opens upward.
    if (needed > above || needed > below)
        height = qMin(needed, rowHeight * qMax(above / rowHeight, below / rowHeight));
    const bool downward = height <= below || below >= above;
    const int top = downward ? combo.bottom() + 1 : combo.top() - height;
    popup->setGeometry(combo.left(), top, qMax(popup->width(), combo.width()), height);
}

void ZRIconComboBox::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    // Text and icon are taken out of the style's option, as drawItem() draws them below.
    option.currentText.clear();
    option.currentIcon = QIcon();
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    if (currentIndex() < 0)
        return;
    const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    // The field takes the highlight colours while the box has the focus, like a selected row in
    // the list.
    drawItem(&painter, field, model()->index(currentIndex(), modelColumn(), rootModelIndex()), font(), palette(),
             hasFocus());
}

} // namespace zrgui
