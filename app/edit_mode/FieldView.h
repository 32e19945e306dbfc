#pragma once
// The field view: the designer's right pane while a form is open, a title bar naming the selected field over
// the field property grid.
#include <QWidget>

#include <vector>

namespace dataengine {
class Data;
class Entity;
class Field;
}
namespace zrgui {
class ZRTitleBarCtrl;
}

namespace edit_mode {

class FieldListCtrl;

class FieldView : public QWidget {
    Q_OBJECT
public:
    explicit FieldView(dataengine::Data& data, QWidget* parent = nullptr);
    ~FieldView() override;

    // The form window's selection (in its order), its current form and the form as it was loaded.
    void showSelection(const std::vector<dataengine::Field>& selection, const dataengine::Entity& currentForm,
                       const dataengine::Entity& loadedForm);

    zrgui::ZRTitleBarCtrl* getTitleBar() const { return m_pTitleBar; }
    FieldListCtrl* getGrid() const { return m_pGrid; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    zrgui::ZRTitleBarCtrl* m_pTitleBar;
    FieldListCtrl* m_pGrid;
};

} // namespace edit_mode
