#pragma once
// The "Print Preview" window: pages through a prepared printout, zooms it and prints it. A top-level window
// that deletes itself when the user leaves it; the owner is told once, by message, when that happens.
#include "platform/MessageTypes.h"

#include <QDialog>

class QComboBox;
class QLabel;

namespace printengine {
class ZRPrintout;
}
namespace zrgui {
class ZRTrueColorToolBar;
}

namespace printview {

class ZRCurrentPageEdit;
class ZRPreviewCtrl;

// Toolbar commands.
enum PreviewCommand : unsigned {
    ID_PREVIEW_PRINT = 32771,
    ID_PREVIEW_FIRST_PAGE = 32772,
    ID_PREVIEW_PREVIOUS_PAGE = 32773,
    ID_PREVIEW_NEXT_PAGE = 32774,
    ID_PREVIEW_LAST_PAGE = 32775,
    ID_PREVIEW_EXIT = 32776,
};

class ZRPrintViewDlg : public QDialog {
    Q_OBJECT
public:
    ZRPrintViewDlg(printengine::ZRPrintout* printout, zrplatform::UINT notifyMessage, bool ownsPrintout,
                   zrplatform::HWND notifyWnd, QWidget* parent = nullptr);
    ~ZRPrintViewDlg() override;

    // Lays the printout out for the screen, between the window's events, and then shows page 1; a failure of
    // the layout is signalled.
    void prepare();
    // Runs a toolbar command.
    void onCommand(unsigned id);

    zrgui::ZRTrueColorToolBar* toolBar() const { return m_pToolBar; }
    ZRPreviewCtrl* previewCtrl() const { return m_pPreviewCtrl; }
    QComboBox* zoomCombo() const { return m_pZoomCombo; }
    ZRCurrentPageEdit* pageEdit() const { return m_pPageEdit; }
    QLabel* pageCountLabel() const { return m_pPageCountLabel; }

signals:
    void preparationFailed(const QString& message);

public slots:
    // Enter does nothing outside the page box.
    void accept() override {}
    // Esc leaves as Exit does.
    void reject() override { exitPreview(); }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void createToolBar();
    void addCommand(unsigned id, const QString& text);
    void updateControls();
    void updatePagesInfo();
    void setCurrentPage(int page);
    void onZoomChanged();
    void onPageEntered();
    void print();
    void exitPreview();

    zrgui::ZRTrueColorToolBar* m_pToolBar = nullptr;
    ZRPreviewCtrl* m_pPreviewCtrl = nullptr;
    QComboBox* m_pZoomCombo = nullptr;
    ZRCurrentPageEdit* m_pPageEdit = nullptr;
    QLabel* m_pPageCountLabel = nullptr;
    printengine::ZRPrintout* m_pPrintout;
    bool m_bOwnsPrintout;
    zrplatform::UINT m_nNotifyMessage;
    zrplatform::HWND m_hNotifyWnd;
    bool m_bLeaving = false;
};

} // namespace printview
