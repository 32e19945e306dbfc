/*
 * Gives a cell its default behaviour: text is stored and shown as it is, and pointer and integer
 * values are ignored until a derived kind overrides them. Flags, position and the editor pointer
 * live here and are shared by the derived kinds.
 */
#include "zrgui/listctrl/ZRCell.h"

namespace zrlistctrl {

ZRCell::ZRCell() = default;

ZRCell::~ZRCell()
{
    // The list's viewport is the editor's parent and may have deleted it already; the QPointer is
    // then null and the delete does nothing.
    delete m_pEditor.data();
}

void ZRCell::create(ZRListCtrl*, const QRect&, int, int) {}

QString ZRCell::setValue(const void*)
{
    return QString();
}

QString ZRCell::setValue(int)
{
    return QString();
}

QString ZRCell::setValue(const QString& text)
{
    m_Value = text;
    return m_Value;
}

QString ZRCell::getValueStr() const
{
    return m_Value;
}

QString ZRCell::getRawValueStr() const
{
    return m_Value;
}

int ZRCell::getValueInt() const
{
    return 0;
}

QColor ZRCell::getTextColor() const
{
    // The invalid colour of an enabled cell means the list's own.
    return isEnabled() ? QColor() : QColor(0x64, 0x64, 0x64);
}

QColor ZRCell::getBkgndColor() const
{
    return QColor();
}

void ZRCell::forceDestroy() {}

void ZRCell::onColumnResized(const QRect&) {}

void ZRCell::enable(bool enabled)
{
    if (enabled)
        m_Flags &= ~disabledBit;
    else
        m_Flags |= disabledBit;
}

bool ZRCell::isEnabled() const
{
    return (m_Flags & disabledBit) == 0;
}

void ZRCell::setAlwaysAlive()
{
    m_Flags |= alwaysAliveBit;
}

bool ZRCell::getAlwaysAlive() const
{
    return (m_Flags & alwaysAliveBit) != 0;
}

void ZRCell::setRowAndColumn(int row, int column)
{
    m_Row = row;
    m_Column = column;
}

int ZRCell::getRow() const
{
    return m_Row;
}

int ZRCell::getCol() const
{
    return m_Column;
}

void ZRCell::setEditor(QWidget* editor)
{
    m_pEditor = editor;
}

QWidget* ZRCell::getEditorWidget() const
{
    return m_pEditor.data();
}

} // namespace zrlistctrl
