#pragma once
// The form view: the right pane beside the forms list, a title bar with the selected form's name over the
// form property grid.
#include <QWidget>

namespace dataengine {
class Data;
}
namespace zrgui {
class ZRTitleBarCtrl;
}

namespace edit_mode {

class EntityDefsList;
class EntityListCtrl;

class EntityView : public QWidget {
    Q_OBJECT
public:
    EntityView(dataengine::Data& data, QWidget* parent = nullptr);

    // The forms list's selection changed.
    void onFormSelectionChanged(const EntityDefsList& list);

    zrgui::ZRTitleBarCtrl* getTitleBar() const { return m_pTitleBar; }
    EntityListCtrl* getGrid() const { return m_pGrid; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    dataengine::Data& m_Data;
    zrgui::ZRTitleBarCtrl* m_pTitleBar;
    EntityListCtrl* m_pGrid;
};

} // namespace edit_mode
