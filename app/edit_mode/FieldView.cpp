/*
 * Keeps a title bar and the field property grid below it in step with the form window's selection.
 * The selection message carries the form window's address; handleMessage reads the selected fields
 * and both forms from it and passes them to showSelection, which fills the grid and then words the
 * title. No layout is used, so resizeEvent places both children by hand.
 */
#include "edit_mode/FieldView.h"

#include "dataengine/Entity.h"
#include "dataengine/Field.h"
#include "dataview/DataDialog.h"
#include "edit_mode/FieldListCtrl.h"
#include "platform/WindowMessages.h"
#include "zrgui/CellData.h"
#include "zrgui/ZRTitleBarCtrl.h"

namespace edit_mode {

namespace {
constexpr int TITLE_HEIGHT = 20;
constexpr int GRID_MARGIN = 5;
}

FieldView::FieldView(dataengine::Data& data, QWidget* parent)
    : QWidget(parent), m_pTitleBar(new zrgui::ZRTitleBarCtrl(this)), m_pGrid(new FieldListCtrl(data, this))
{
    m_pTitleBar->setWindowTitle(QStringLiteral("Field"));
    m_pTitleBar->setText(QStringLiteral("Field"));
}

FieldView::~FieldView() = default;

void FieldView::showSelection(const std::vector<dataengine::Field>& selection,
                              const dataengine::Entity& currentForm, const dataengine::Entity& loadedForm)
{
    m_pGrid->showFields(selection, currentForm, loadedForm);
    // An empty selection blanks the title, and two or more fields share one fixed text.
    if (selection.empty())
        m_pTitleBar->setText(QString());
    else if (selection.size() == 1)
        m_pTitleBar->setText(QStringLiteral("%1: %2").arg(QString::fromStdWString(selection.front().getRepresentationName()),
                                                          zrgui::lineText(selection.front().name())));
    else
        m_pTitleBar->setText(QStringLiteral("<Multiple fields>"));
}

zrplatform::LRESULT FieldView::handleMessage(zrplatform::UINT message, zrplatform::WPARAM wParam,
                                             zrplatform::LPARAM)
{
    if (message != zrplatform::WM_APP_FIELD_SELECTION_CHANGED)
        return 0;
    // A zero wParam leaves the display as it is, yet the message still counts as handled.
    if (wParam != 0) {
        std::vector<dataengine::Field> selection;
        dataengine::Entity current;
        dataengine::Entity loaded;
        reinterpret_cast<const dataview::DataDialog*>(wParam)->getSelectedFields(selection, current, loaded);
        showSelection(selection, current, loaded);
    }
    return 1;
}

void FieldView::resizeEvent(QResizeEvent*)
{
    m_pTitleBar->setGeometry(0, 0, width(), TITLE_HEIGHT);
    // The grid gets its own total height, not the rest of the pane: a total of 200 makes it span y
    // 20 to 225.
    m_pGrid->setGeometry(0, TITLE_HEIGHT, width(), m_pGrid->getTotalHeight() + GRID_MARGIN);
}

} // namespace edit_mode
