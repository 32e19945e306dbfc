#pragma once
// The design mode in the main window: a splitter whose left pane is the edit view and whose right pane is
// the form view while the forms list shows, the field view while a form is open. It answers the frame's
// messages, offers the frame's commands to the edit view and relays the panes' messages to each other.
#include "shell/ModeView.h"

#include <QTimer>

namespace dataengine {
class Data;
}

namespace preview_mode {
class PreviewHost;
}

namespace zrgui {
class ZRSplitterWnd;
}

namespace edit_mode {

class EditView;

class EditSplitterWnd : public ModeView {
    Q_OBJECT
public:
    static constexpr int MODE_DESIGN = 121;

    EditSplitterWnd(dataengine::Data& data, preview_mode::PreviewHost& host, QWidget* parent = nullptr);
    ~EditSplitterWnd() override;

    EditView* getLeftPane() const { return m_pLeft; }
    QWidget* getRightPane() const { return m_pRight; }
    zrgui::ZRSplitterWnd* getSplitter() const { return m_pSplitter; }
    int getRightColumnWidth() const { return m_nRightColumnWidth; }

    bool onCommand(zrplatform::UINT id) override;
    bool onUpdateCommand(zrplatform::UINT id, zrplatform::CommandState& state) override;
    // Refused while the open form's changes are neither applied nor dropped.
    bool mayDestroy() override;

    zrplatform::LRESULT handleMessage(zrplatform::UINT message, zrplatform::WPARAM wParam,
                                      zrplatform::LPARAM lParam) override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // The right pane becomes a new pane of the kind; false when it is of that kind already.
    bool replaceRightPane(bool fieldPane);
    void placeColumns();

    dataengine::Data& m_Data;
    zrgui::ZRSplitterWnd* m_pSplitter;
    EditView* m_pLeft;
    QWidget* m_pRight = nullptr;
    bool m_bFieldPane = false;
    int m_nRightColumnWidth = 200;
    QTimer m_UpdateTimer;
};

} // namespace edit_mode
