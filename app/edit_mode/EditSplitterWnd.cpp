/*
 * Holds the edit view on the left and one exchangeable pane on the right, and stands between them
 * and the frame. Commands and close requests go to the edit view, which decides on them. What the
 * edit view reports upwards either switches the kind of the right pane or is passed on to it. The
 * width of the right column is remembered here, so that it outlives both a resize and a change of
 * pane.
 */
#include "edit_mode/EditSplitterWnd.h"

#include "edit_mode/EditView.h"
#include "edit_mode/EntityDefsList.h"
#include "edit_mode/EntityView.h"
#include "edit_mode/FieldView.h"
#include "platform/WindowMessages.h"
#include "platform/WindowMessaging.h"
#include "zrgui/ZRSplitterWnd.h"

#include <QResizeEvent>

namespace edit_mode {

using namespace zrplatform;

namespace {
// How often the toolbar buttons follow the command states, as an idle update would.
constexpr int UPDATE_UI_MS = 100;
} // namespace

EditSplitterWnd::EditSplitterWnd(dataengine::Data& data, preview_mode::PreviewHost& host, QWidget* parent)
    : ModeView(parent), m_Data(data), m_pSplitter(new zrgui::ZRSplitterWnd(Qt::Horizontal, this)),
      m_pLeft(new EditView(data, host, m_pSplitter))
{
    m_pSplitter->addWidget(m_pLeft);
    m_pRight = new EntityView(data, m_pSplitter);
    m_pSplitter->addWidget(m_pRight);
    // The left pane takes what the window gains; the right column keeps its width.
    m_pSplitter->setStretchFactor(0, 1);
    m_pSplitter->setStretchFactor(1, 0);
    m_pSplitter->setChildrenCollapsible(false);
    // Qt emits this signal for a dragged handle and not for setSizes(), so the remembered width is
    // the user's choice and not one that placeColumns() set.
    connect(m_pSplitter, &QSplitter::splitterMoved, this, [this] { m_nRightColumnWidth = m_pRight->width(); });
    connect(&m_UpdateTimer, &QTimer::timeout, this, [this] { m_pLeft->updateCommandUI(); });
    m_UpdateTimer.start(UPDATE_UI_MS);
}

EditSplitterWnd::~EditSplitterWnd()
{
    m_UpdateTimer.stop();
}

void EditSplitterWnd::placeColumns()
{
    const int width = m_pSplitter->width();
    // The column may take less than half of the splitter: with the default of 200 it is placed
    // from a width of 401 on, and below that the splitter shares out the space itself.
    if (width > 0 && 2 * m_nRightColumnWidth < width)
        m_pSplitter->setSizes({width - m_nRightColumnWidth - m_pSplitter->handleWidth(), m_nRightColumnWidth});
}

void EditSplitterWnd::resizeEvent(QResizeEvent* event)
{
    ModeView::resizeEvent(event);
    m_pSplitter->setGeometry(rect());
    placeColumns();
}

bool EditSplitterWnd::replaceRightPane(bool fieldPane)
{
    if (fieldPane == m_bFieldPane)
        return false;
    setUpdatesEnabled(false);
    // Deleting the pane also takes it out of the splitter, so the new one lands in the second
    // place again. A pointer got from getRightPane() before this is dead afterwards.
    delete m_pRight;
    m_pRight = fieldPane ? static_cast<QWidget*>(new FieldView(m_Data, m_pSplitter))
                         : new EntityView(m_Data, m_pSplitter);
    m_pSplitter->addWidget(m_pRight);
    m_bFieldPane = fieldPane;
    placeColumns();
    setUpdatesEnabled(true);
    return true;
}

bool EditSplitterWnd::onCommand(UINT id)
{
    return m_pLeft->onCommand(id);
}

bool EditSplitterWnd::onUpdateCommand(UINT id, CommandState& state)
{
    return m_pLeft->onUpdateCommand(id, state);
}

bool EditSplitterWnd::mayDestroy()
{
    return m_pLeft->closeForm() != EditView::CLOSE_CANCELLED;
}

LRESULT EditSplitterWnd::handleMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_APP_GET_MODE:
        // wParam is the address of the caller's int; a null one is answered without writing.
        if (auto* mode = reinterpret_cast<int*>(wParam))
            *mode = MODE_DESIGN;
        return 1;
    case WM_APP_QUERY_CLOSE_VIEW:
        // A cancelled question and a failed save both give 0 here.
        return m_pLeft->closeForm() != EditView::CLOSE_CANCELLED ? 1 : 0;
    case WM_APP_SAVE_VIEW:
        return m_pLeft->saveForm() ? 1 : 0;
    case WM_APP_IS_FORM_SHOWN:
        return sendMessage(m_pLeft->handle(), message, wParam, lParam);
    case WM_APP_SHOW_FIELD_PANE:
        replaceRightPane(true);
        return 1;
    case WM_APP_SHOW_FORM_PANE:
        replaceRightPane(false);
        return 1;
    case WM_APP_FIELD_SELECTION_CHANGED:
        if (auto* pane = dynamic_cast<MessageWindow*>(m_pRight))
            return sendMessage(pane->handle(), message, wParam, lParam);
        return 0;
    case WM_APP_FORM_SELECTION_CHANGED:
        // While the field pane is shown the cast gives null and the message is dropped.
        if (auto* pane = qobject_cast<EntityView*>(m_pRight); pane != nullptr && wParam != 0)
            pane->onFormSelectionChanged(*reinterpret_cast<const EntityDefsList*>(wParam));
        return 1;
    case WM_APP_FIELD_PROPERTIES_CHANGED:
        for (QWidget* widget : m_pLeft->findChildren<QWidget*>())
            if (auto* window = dynamic_cast<MessageHandler*>(widget))
                window->handleMessage(message, wParam, lParam);
        return 1;
    default:
        return 0;
    }
}

} // namespace edit_mode
