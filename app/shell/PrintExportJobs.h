#pragma once
// The main frame's print and export jobs: the printer and its margins, the print preview, the CSV export and
// the export of attached files. Each command fills the data engine's export request and starts the export
// worker; the worker's final message brings the result back here (the preview window, the written file, the
// count of files).
#include <QMarginsF>
#include <QMessageBox>
#include <QPageLayout>
#include <QPointer>

#include <functional>
#include <memory>
#include <string>

#include "platform/CommandTarget.h"
#include "platform/MessageTypes.h"

class MainFrame;
class QPrinter;
class QWidget;

namespace dataengine {
class Data;
class UserEntity;
}
namespace printview {
class ZRPrintViewDlg;
}

class PrintExportJobs : public zrplatform::CommandTarget {
public:
    struct PageMargins {
        double left = 0;
        double top = 0;
        double right = 0;
        double bottom = 0;
    };
    // The page set-up, run modally on the printer with the margins in the unit (in and out); false when the user
    // cancelled it. By default the program's page set-up dialog.
    using PageDialog = std::function<bool(QPrinter&, QPageLayout::Unit, QMarginsF& margins, QWidget* parent)>;

    PrintExportJobs(MainFrame& frame, dataengine::Data& data);
    ~PrintExportJobs() override;

    void setPageDialog(PageDialog dialog) { m_PageDialog = std::move(dialog); }

    void printPreview();
    void printerSettings();
    // Chooses the printer and the margins; false when cancelled, in design mode, or refused.
    bool pageSetup();
    void exportCsv();
    void exportFiles();
    // WM_APP_JOB_PROGRESS: failures and finished jobs; progress belongs to the status bar.
    void onJobProgress(zrplatform::WPARAM wParam, zrplatform::LPARAM lParam);
    // WM_APP_PREVIEW_CLOSED.
    void onPreviewClosed();

    printview::ZRPrintViewDlg* getPreviewDialog() const;
    const PageMargins& getMargins() const { return m_Margins; }
    bool areMarginsSet() const { return m_bMarginsSet; }

    bool onCommand(zrplatform::UINT id) override;
    bool onUpdateCommand(zrplatform::UINT id, zrplatform::CommandState& state) override;

private:
    QPrinter& printer();
    bool isFormShown();
    bool isSingleForm();
    bool isJobRunning();
    // The item the mode view's form shows; the empty item when there is none.
    dataengine::UserEntity shownItem();
    void sendToModeView(zrplatform::UINT message, zrplatform::WPARAM wParam);
    void startJob();
    void showPreview();
    void finishCsvExport();
    void finishFilesExport();
    // Shows the folder on the desktop; when no file manager can show it, the status bar says where `written` went.
    void openFolder(std::wstring folder, const std::wstring& written);
    void showMessage(QMessageBox::Icon icon, const std::wstring& text);

    MainFrame& m_Frame;
    dataengine::Data& m_Data;
    PageDialog m_PageDialog;
    // One printer for the frame's life: an open preview prints through it.
    std::unique_ptr<QPrinter> m_pPrinter;
    bool m_bPrinterChosen = false;
    PageMargins m_Margins;
    bool m_bMarginsSet = false;
    QPointer<printview::ZRPrintViewDlg> m_pPreviewDialog;
};
