#pragma once
// The forms list: one row per form of the open database with its name, creation and modification date,
// sortable by column. Unsorted, the rows show the forms in the reverse of the engine's order.
#include "dataengine/Entity.h"
#include "platform/MessageWindow.h"
#include "zrgui/ZRSortedListTempl.h"

namespace dataengine {
class Data;
}

namespace edit_mode {

class EntityDefsList : public zrgui::ZRSortedListTempl<dataengine::Entity>, public zrplatform::MessageWindow {
    Q_OBJECT
public:
    EntityDefsList(dataengine::Data& data, QWidget* parent = nullptr);

    // A fresh copy of every form definition.
    void reload();
    void setItems(const std::vector<dataengine::Entity>& items) override;
    bool getItemCellData(int column, const dataengine::Entity& item, zrgui::CellData& data) override;
    // A stored, changed or removed form and changed properties reload the list.
    zrplatform::LRESULT handleMessage(zrplatform::UINT message, zrplatform::WPARAM wParam,
                                      zrplatform::LPARAM lParam) override;

protected:
    uint32_t itemIdentifier(const dataengine::Entity& item) const override;
    bool lessThan(const dataengine::Entity& a, const dataengine::Entity& b, int column) const override;

private:
    std::wstring dateText(int column, const dataengine::Entity& item) const;

    dataengine::Data& m_Data;
};

} // namespace edit_mode
