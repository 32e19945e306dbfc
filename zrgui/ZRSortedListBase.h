#pragma once
// An owner-drawn report list whose header shows and changes a sort column and order, which keeps its
// column widths and sort state in the application profile (the section is the list's window title), draws
// each cell from a CellData record, and opens a link in a cell clicked with Ctrl held. The list sorts
// itself: the view never sorts, the instance (ZRSortedListTempl) orders its items.
#include "zrgui/CellData.h"

#include <QColor>
#include <QPixmap>
#include <QTreeView>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class QFontMetrics;

namespace zrplatform {
class ProfileStore;
}

namespace zrgui {

class ZRSortedListHeader;
class ZRSortedListModel;

class ZRSortedListBase : public QTreeView {
    Q_OBJECT
public:
    // An owner-data list has no rows of its own: it announces a row count and supplies each cell.
    explicit ZRSortedListBase(bool ownerData, QWidget* parent = nullptr);
    ~ZRSortedListBase() override;

    ZRSortedListHeader* getHeader() const { return m_pHeader; }
    ZRSortedListModel* getModel() const { return m_pModel; }
    bool isOwnerData() const;

    // Where the sort state and widths live: the store and the application's key ("Software\<maker>\<product>").
    void setProfile(zrplatform::ProfileStore& profile, const std::wstring& applicationKey);
    zrplatform::ProfileStore& getProfile() const { return *m_pProfile; }
    // The application's key, then the window title as the section.
    virtual std::wstring getProfileSection() const;

    // Columns: format 0 left, 1 right, 2 centre; param is the caller's value of the header item.
    int insertColumn(int index, const QString& title, int format, int width, intptr_t param = 0);
    bool deleteColumn(int index);
    int getColumnCount() const;
    intptr_t getColumnParam(int column) const;
    int getColumnWidth(int column) const;
    void setColumnWidth(int column, int width);

    int getRowCount() const;
    // The row's item data; 0xFFFFFFFF for an owner-data list.
    uint32_t getItemIdentifier(int row) const;
    // The selected rows, top to bottom.
    std::vector<int> getSelectedRows() const;
    void clearSelection();
    void selectRow(int row, bool focus);

    void setNormalTextColor(const QColor& colour, bool redraw);
    void setNormalBackgroundColor(const QColor& colour, bool redraw);
    const QColor& getNormalTextColor() const { return m_NormalTextColor; }
    const QColor& getNormalBackgroundColor() const { return m_NormalBackgroundColor; }
    void setSmallImages(std::vector<QPixmap> images) { m_SmallImages = std::move(images); }
    QPixmap getSmallImage(int index) const;

    // The cell (row, column) under a viewport point and its rectangle; (-1, -1) on no cell.
    std::pair<int, int> hitTest(const QPoint& point, QRect* rect) const;
    // Whether the point lies on a link of its cell, and which.
    bool urlTest(const QPoint& point, QString* link);
    void handleURLs(const QPoint& point, bool ctrlHeld);
    bool activateURLs() const;
    // Shows the hand while the pointer is on a link with Ctrl held (returns 1), else the arrow (0).
    int handleCursor();
    bool isLinkUnderPointer() const { return m_bLinkUnderPointer; }

    virtual void refresh() {}
    virtual void restoreStoredColumnWidths();
    virtual void restoreSortInfo();
    virtual void saveColumnWidths();
    virtual void saveSortInfo(int column, int ascending);
    // Owner data: the cell's text; the base gives an empty text.
    virtual bool getCellData(int row, int column, CellData& data);
    // Owner data: the cell's chunks; false (the base) when the cell has none.
    virtual bool getCellTextChunks(int row, int column, CellData& data);

    // What the delegate draws: owner data asks the chunks, then the cell data; else the row's own text.
    CellData getCellForDrawing(int row, int column);
    int resolveAlignment(const CellData& data, int column) const;
    // Twice the width of one blank.
    int getPad(const QFontMetrics& metrics) const;

protected:
    void onColumnClick(int column);
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    // The rectangle of a visible cell, in viewport coordinates.
    QRect cellRect(int row, int column) const;

private:
    void openLink(const QString& link);

    ZRSortedListHeader* m_pHeader;
    ZRSortedListModel* m_pModel;
    zrplatform::ProfileStore* m_pProfile;
    std::wstring m_sApplicationKey;
    bool m_bLinkUnderPointer = false;
    QColor m_NormalTextColor;
    QColor m_NormalBackgroundColor;
    std::vector<QPixmap> m_SmallImages;
};

} // namespace zrgui
