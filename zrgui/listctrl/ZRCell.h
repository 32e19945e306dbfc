#pragma once
// The handler of one cell of a ZRListCtrl: the cell's value, the text the list shows for it, its colours
// and the editor it opens over the cell. The list owns its handlers; a handler owns its open editor.
#include <QColor>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>

namespace zrlistctrl {

class ZRListCtrl;

class ZRCell {
public:
    ZRCell();
    virtual ~ZRCell();
    ZRCell(const ZRCell&) = delete;
    ZRCell& operator=(const ZRCell&) = delete;

    // Opens the editor over rect (the list's viewport coordinates); a cell without editor does nothing.
    virtual void create(ZRListCtrl* list, const QRect& rect, int row, int column);

    // Each returns the text the list shows for the cell.
    virtual QString setValue(const void* value);
    virtual QString setValue(int value);
    virtual QString setValue(const QString& text);

    virtual QString getValueStr() const;
    virtual QString getRawValueStr() const;
    virtual int getValueInt() const;

    // An invalid colour leaves the list's own.
    virtual QColor getTextColor() const;
    virtual QColor getBkgndColor() const;

    // Kinds whose editor is always alive destroy it here, and move it into the cell's new rectangle (an
    // empty one hides it); the others do nothing.
    virtual void forceDestroy();
    virtual void onColumnResized(const QRect& rect);

    void enable(bool enabled);
    bool isEnabled() const;
    void setAlwaysAlive();
    bool getAlwaysAlive() const;
    void setRowAndColumn(int row, int column);
    int getRow() const;
    int getCol() const;

protected:
    // The open editor; deleted with the cell at the latest.
    void setEditor(QWidget* editor);
    QWidget* getEditorWidget() const;

private:
    static constexpr int disabledBit = 1;
    static constexpr int alwaysAliveBit = 2;

    QString m_Value;
    int m_Flags = 0;
    int m_Row = -1;
    int m_Column = -1;
    QPointer<QWidget> m_pEditor;
};

} // namespace zrlistctrl
