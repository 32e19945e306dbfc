#pragma once
// The field view: the designer's right pane while a form is open, a title bar naming the selected field over
// the field property grid. The form window announces its selection to it through the design splitter.
#include "platform/MessageWindow.h"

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

class FieldView : public QWidget, public zrplatform::MessageWindow {
    Q_OBJECT
public:
    explicit FieldView(dataengine::Data& data, QWidget* parent = nullptr);
    ~FieldView() override;

    // The form window's selection (in its order), its current form and the form as it was loaded.
    void showSelection(const std::vector<dataengine::Field>& selection, const dataengine::Entity& currentForm,
                       const dataengine::Entity& loadedForm);

    // WM_APP_FIELD_SELECTION_CHANGED (wParam: the form window) shows the window's selection.
    zrplatform::LRESULT handleMessage(zrplatform::UINT message, zrplatform::WPARAM wParam,
                                      zrplatform::LPARAM lParam) override;

    zrgui::ZRTitleBarCtrl* getTitleBar() const { return m_pTitleBar; }
    FieldListCtrl* getGrid() const { return m_pGrid; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    zrgui::ZRTitleBarCtrl* m_pTitleBar;
    FieldListCtrl* m_pGrid;
};

} // namespace edit_mode
