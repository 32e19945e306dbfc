#pragma once
// The flat model under a sorted list: its columns (title, format, a caller's value) and either rows of its
// own (texts and an item identifier) or, for an owner-data list, only a row count whose cells the list
// supplies when they are drawn.
#include <QAbstractTableModel>

#include <cstdint>
#include <vector>

namespace zrgui {

class ZRSortedListBase;

class ZRSortedListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // Column formats, as the list's columns take them.
    enum Format { FormatLeft = 0, FormatRight = 1, FormatCentre = 2 };

    ZRSortedListModel(ZRSortedListBase& list, bool ownerData);
    ~ZRSortedListModel() override;

    bool isOwnerData() const { return m_bOwnerData; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    // Every row may be dragged; whether a drag starts is the list's to decide.
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    int insertColumn(int index, const QString& title, int format, intptr_t param);
    bool deleteColumn(int index);
    int getColumnFormat(int column) const;
    intptr_t getColumnParam(int column) const;

    // Owner data: the row count changes only here, in one reset.
    void setItemCount(int count);

    // Rows of its own.
    int insertRow(int row, const QString& text);
    void setCellText(int row, int column, const QString& text);
    QString getCellText(int row, int column) const;
    void setItemData(int row, uint32_t data);
    uint32_t getItemData(int row) const;
    void deleteAllRows();

private:
    int rows() const;

    struct Column {
        QString title;
        int format;
        intptr_t param;
    };
    struct Row {
        std::vector<QString> texts;
        uint32_t data = 0;
    };

    ZRSortedListBase& m_List;
    bool m_bOwnerData;
    std::vector<Column> m_Columns;
    std::vector<Row> m_Rows;
    int m_nItemCount = 0;
};

} // namespace zrgui
