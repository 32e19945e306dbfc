#pragma once
// The left pane of the design mode. It shows the forms face (a toolbar with New, Delete and Edit over the
// forms list) or, while a form is open, the designer face (the designer toolbar with the eight tools, the
// title bar and the form window). It owns the designer's commands and opens and closes forms.
#include "platform/CommandTarget.h"
#include "platform/MessageWindow.h"

#include <QWidget>

#include <utility>
#include <vector>

class QAction;
class QActionGroup;

namespace dataengine {
class Data;
class Entity;
}

namespace dataview {
class DataDialog;
class TitleBar;
}

namespace preview_mode {
class PreviewHost;
}

namespace zrgui {
class ZRTrueColorToolBar;
}

namespace edit_mode {

class EntityDefsList;

class EditView : public QWidget, public zrplatform::MessageWindow, public zrplatform::CommandTarget {
    Q_OBJECT
public:
    // What closeForm answers.
    enum CloseResultEnum { CLOSE_CANCELLED = 2, CLOSE_DONE = 6 };

    EditView(dataengine::Data& data, preview_mode::PreviewHost& host, QWidget* parent = nullptr);
    ~EditView() override;

    // Opens a form definition in the designer.
    void showForm(const dataengine::Entity& form);
    // Leaves the designer face, asking whether to apply unsaved changes: CLOSE_DONE when the forms face is
    // shown (also when no form was open), CLOSE_CANCELLED when the user cancelled or saving failed.
    int closeForm();
    // True when no form is shown; otherwise whether the form window stored the form.
    bool saveForm();
    bool isFormShown() const;

    // Runs a command as the frame does: only when its state says enabled.
    void executeCommand(unsigned id);
    bool onCommand(zrplatform::UINT id) override;
    bool onUpdateCommand(zrplatform::UINT id, zrplatform::CommandState& state) override;
    // Brings the toolbar buttons in line with the command states.
    void updateCommandUI();

    dataview::DataDialog* getForm() const { return m_pForm; }
    dataview::TitleBar* getTitleBar() const { return m_pTitleBar; }
    EntityDefsList* getFormsList() const { return m_pFormsList; }
    zrgui::ZRTrueColorToolBar* getFormsToolBar() const { return m_pFormsToolBar; }
    zrgui::ZRTrueColorToolBar* getDesignerToolBar() const { return m_pDesignerToolBar; }
    QAction* getToolBarAction(const zrgui::ZRTrueColorToolBar* toolBar, unsigned id) const;

    zrplatform::LRESULT handleMessage(zrplatform::UINT message, zrplatform::WPARAM wParam,
                                      zrplatform::LPARAM lParam) override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildToolBars();
    void addButton(zrgui::ZRTrueColorToolBar* toolBar, unsigned id, bool withText);
    // Checks the tool's button alone.
    void checkTool(int id);
    void selectTool(int id);
    void openSelectedForm();
    void newForm();
    void deleteSelectedForms();
    void setDesignerFaceShown(bool designer);
    void updateListFont();
    void applyListColour();
    void layoutFaces();
    void sendToSplitter(zrplatform::UINT message, zrplatform::WPARAM wParam, zrplatform::LPARAM lParam);

    dataengine::Data& m_Data;
    preview_mode::PreviewHost& m_Host;
    dataview::DataDialog* m_pForm;
    dataview::TitleBar* m_pTitleBar;
    EntityDefsList* m_pFormsList;
    zrgui::ZRTrueColorToolBar* m_pFormsToolBar;
    zrgui::ZRTrueColorToolBar* m_pDesignerToolBar;
    // The tool buttons' command ids, in toolbar order.
    std::vector<int> m_ToolIds;
    QActionGroup* m_pToolGroup;
    // Every toolbar button with its command id (Delete stands on both toolbars).
    std::vector<std::pair<unsigned, QAction*>> m_Buttons;
};

} // namespace edit_mode
