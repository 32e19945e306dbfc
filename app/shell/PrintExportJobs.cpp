/*
 * Runs printing, CSV export and file export as jobs that start here, run on a worker and finish
 * here. A command clears the shared export request, fills it and calls startJob as its last step;
 * from then on the request is the worker's. Progress messages arrive in onJobProgress, which on
 * completion passes the request to the finishing method for its job kind, and that method takes
 * the result and resets the request. Printing also depends on pageSetup, whose margins and printer
 * are kept for later previews. The preview shares that one printer, so it must not outlive this
 * object.
 */
#include "shell/PrintExportJobs.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QPrinter>
#include <QPrinterInfo>
#include <QStatusBar>
#include <QUrl>

#include <cmath>
#include <utility>

#include "common/ZRAppUtils.h"
#include "common/ZRFileUtils.h"
#include "common/ZRMutex.h"
#include "common/ZRNumbers.h"
#include "dataengine/AppServices.h"
#include "dataengine/Data.h"
#include "dataengine/ExportThread.h"
#include "dataengine/ItemPrintRows.h"
#include "dataengine/ProductNames.h"
#include "dataengine/UserEntity.h"
#include "platform/Format.h"
#include "platform/WindowMessages.h"
#include "platform/WindowMessaging.h"
#include "shell/BrindleApp.h"
#include "shell/CommandIds.h"
#include "shell/MainFrame.h"
#include "shell/PageSetupDialog.h"
#include "shell/PrinterPrintout.h"
#include "zrgui/ZRMessageBox.h"
#include "zrimex/exportengine/ZRCSVExport.h"
#include "zrimex/exportengine/ZRExportException.h"
#include "zrimex/exportengine/ZRExportMapping.h"
#include "zrimex/exportengine/ZRFileExport.h"
#include "zrimex/exportview/ZRExportWizardDlg.h"
#include "zrimex/printengine/ZRPrintException.h"
#include "zrimex/printengine/ZRPrinter.h"
#include "zrimex/printview/ZRPrintViewDlg.h"

using namespace shellcmd;
using namespace zrplatform;
using zrcommon::ZRFileUtils;

namespace {

// The states sent in the high word of a progress message's lParam; onJobProgress treats every
// value other than these two as a failure code.
constexpr unsigned JOB_DONE = 0;
constexpr unsigned JOB_RUNNING = 0xFFFF;
constexpr int PART_DIRECTORY = 2;
// Margins without a default printer, in millimetres.
constexpr double DEFAULT_MARGINS_MM[4] = {20, 10, 10, 10};
// How long the status bar says where an export went.
constexpr int kWhereMessageMs = 10000;

QString q(const std::wstring& text) { return QString::fromStdWString(text); }

// The page set-up's units: hundredths of millimetres where the locale is metric, else thousandths of inches.
class DialogUnits {
public:
    // The choice is made once at construction, so one run of pageSetup makes all its conversions
    // in the same system.
    DialogUnits() : m_bMetric(zrcommon::ZRAppUtils::getMeasurementSystem() == 1) {}

    // This is the unit the dialog works in, whole millimetres or inches, and not the hundredths or
    // thousandths that fromMM returns. toMM takes values in this unit too, so it does not undo
    // fromMM: in metric, fromMM(12.5) gives 1250, while toMM(12.5) gives 12.5.
    QPageLayout::Unit unit() const { return m_bMetric ? QPageLayout::Millimeter : QPageLayout::Inch; }
    // Millimetres to whole dialog units (truncated).
    long fromMM(double mm) const
    {
        // The cast drops the fraction, so a converted minimum can fall just below the real one;
        // pageSetup adds 1 to make up for it. In inches, 10 mm is about 0.3937 inches and becomes
        // 393.
        return static_cast<long>(m_bMetric ? mm * 100 : zrcommon::mmToInches(mm) * 1000);
    }
    double toMM(double value) const { return m_bMetric ? value : zrcommon::inchesToMm(value); }
    // Dialog units to the layout's unit.
    double toLayout(long units) const { return m_bMetric ? units / 100.0 : units / 1000.0; }
    // Millimetres as the warning shows them.
    double shown(double mm) const { return m_bMetric ? mm : zrcommon::mmToInches(mm); }

private:
    bool m_bMetric;
};

// The printer's smallest margins in millimetres. The printer keeps them as its own, so that what a printout
// draws starts from the sheet's printable corner.
std::pair<double, double> minimumMarginsMM(QPrinter& printer)
{
    // A copy of the layout, taken before the margins change. They must be set before the device
    // context is made below, because the measurement is taken through that context.
    const QPageLayout layout = printer.pageLayout();
    printer.setPageMargins(layout.minimumMargins(), layout.units());
    const auto context = QtDeviceContext::forPrinter(printer);
    return printengine::ZRPrinter(context.get()).getMinimumDeviceMarginsMM();
}

// The default page dialog. The margins are written only on OK, so a cancel leaves the caller's
// values as they were.
bool runPageSetupDialog(QPrinter& printer, QPageLayout::Unit unit, QMarginsF& margins, QWidget* parent)
{
    PageSetupDialog dialog(printer, unit, margins, parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    margins = dialog.margins();
    return true;
}

} // namespace

PrintExportJobs::PrintExportJobs(MainFrame& frame, dataengine::Data& data)
    : m_Frame(frame), m_Data(data), m_PageDialog(runPageSetupDialog)
{
}

// The dialog is a child of the frame and the QPointer does not own it, so without this delete it
// could go on using the printer after the members are destroyed. If the dialog has already gone,
// the pointer is null and the delete does nothing.
PrintExportJobs::~PrintExportJobs()
{
    // The preview prints through this object's printer.
    delete m_pPreviewDialog.data();
}

printview::ZRPrintViewDlg* PrintExportJobs::getPreviewDialog() const { return m_pPreviewDialog; }

// Made on first use and never replaced, since printouts are built on a reference to this object.
QPrinter& PrintExportJobs::printer()
{
    if (!m_pPrinter)
        m_pPrinter = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return *m_pPrinter;
}

// Returns true for the commands handled here, whether enabled or not, and false for other ids.
// Only the preview command depends on there being no open preview; the printer settings and the
// file export stay available beside one.
bool PrintExportJobs::onUpdateCommand(UINT id, CommandState& state)
{
    switch (id) {
    case ID_PRINT_PREVIEW:
    case ID_PRINTER_SETTINGS:
    case ID_EXPORT_FILES:
        // A job's request is the worker's while it runs.
        state.enabled = m_Data.isOpen() && !m_Frame.isDesignMode() && !isJobRunning() &&
                        (id != ID_PRINT_PREVIEW || !m_pPreviewDialog);
        return true;
    case ID_EXPORT_CSV: {
        const int mode = m_Frame.getMode();
        state.enabled = m_Data.isOpen() && (mode == 0 || mode == MODE_PREVIEW) && !isFormShown() && !isJobRunning();
        return true;
    }
    default:
        return false;
    }
}

// True means that the id belongs here, not that the command succeeded: a cancelled dialog or a
// reported error still returns true.
bool PrintExportJobs::onCommand(UINT id)
{
    switch (id) {
    case ID_PRINT_PREVIEW:
        printPreview();
        return true;
    case ID_PRINTER_SETTINGS:
        printerSettings();
        return true;
    case ID_EXPORT_CSV:
        exportCsv();
        return true;
    case ID_EXPORT_FILES:
        exportFiles();
        return true;
    default:
        return false;
    }
}

bool PrintExportJobs::isFormShown() { return sendMessage(m_Frame.handle(), WM_APP_IS_FORM_SHOWN, 0, 0) == 1; }

bool PrintExportJobs::isJobRunning() { return m_Data.getExportThread().isRunning(); }

// Tells whether the categories of the current search share a common form. The id found is dropped,
// as only the yes or no goes into the request. The criteria are copied before the lock is taken,
// and a lock that cannot be had counts as no.
bool PrintExportJobs::isSingleForm()
{
    const dataengine::SearchData criteria = m_Data.getSearchData();
    ZRMutexLocker lock(m_Data.getMutex());
    if (!lock.lock())
        return false;
    int formId = -1;
    return m_Data.getSerializator().getCategories().getCommonFormId(criteria.cats_mask, formId);
}

// Sends the message to each MessageWindow at any depth below the mode view, and to none when there
// is no view. The results are ignored, so a receiver can answer only through what wParam points
// to.
void PrintExportJobs::sendToModeView(UINT message, WPARAM wParam)
{
    ModeView* view = m_Frame.getModeView();
    if (!view)
        return;
    for (QWidget* widget : view->findChildren<QWidget*>())
        if (auto* window = dynamic_cast<MessageWindow*>(widget))
            sendMessage(window->handle(), message, wParam, 0);
}

dataengine::UserEntity PrintExportJobs::shownItem()
{
    dataengine::UserEntity item;
    // WPARAM carries a bare address, so the pointer is first converted to Entity*, the type a
    // receiver has to cast it back to. If no window answers, the item is returned as it was
    // constructed, and the callers compare it with the empty item.
    sendToModeView(WM_APP_GET_SHOWN_ITEM, reinterpret_cast<WPARAM>(static_cast<dataengine::Entity*>(&item)));
    return item;
}

// Call this only when the request is complete, because the worker gets just the Data pointer and
// finds its job there. If the thread does not start, the request is dropped.
void PrintExportJobs::startJob()
{
    dataengine::ExportThread& job = m_Data.getExportThread();
    // The commands are disabled while a job runs, so this starts.
    if (!job.start(dataengine::exportThreadProc, &m_Data))
        job.resetJob(true);
}

// The first preview asks for the page set-up; later ones reuse the printer and margins once a
// set-up has been accepted. A cancelled set-up ends here with an empty request and no message.
// Otherwise the request covers either the item in the open form or the listed items, and the
// window appears only when the worker reports that it is done.
void PrintExportJobs::printPreview()
{
    dataengine::ExportThread& job = m_Data.getExportThread();
    try {
        job.resetJob(true);
        if (!m_bPrinterChosen && !pageSetup())
            return;
        if (isFormShown()) {
            dataengine::UserEntity item = shownItem();
            if (item == dataengine::UserEntity::getEmptyUserEntity())
                throw printengine::ZRPrintException(L"Cannot generate printout - the form is invalid.");
            job.m_bSingleForm = false;
            job.m_nPrintRequest = dataengine::PRINT_REQUEST_SHOWN_ITEM;
            job.m_Item = std::move(item);
        } else {
            job.m_bSingleForm = isSingleForm();
            job.m_nPrintRequest = dataengine::PRINT_REQUEST_ITEM_LIST;
        }
        job.m_nJobKind = dataengine::EXPORT_JOB_PRINT;
        job.m_pPrintout = std::make_unique<PrinterPrintout>(printer());
        startJob();
    } catch (const printengine::ZRPrintException& e) {
        // A request that failed halfway is cleared, so that no part of it is left for a later job.
        job.resetJob(true);
        showMessage(QMessageBox::Critical, formatString(L"Print preview error (%s)", e.message.c_str()));
    }
}

void PrintExportJobs::printerSettings()
{
    try {
        // The result is ignored because a cancel is no error. Accepted margins are stored by
        // pageSetup itself and also spare the next preview its set-up step.
        pageSetup();
    } catch (const printengine::ZRPrintException& e) {
        showMessage(QMessageBox::Critical,
                    e.message.empty() ? std::wstring(L"Printer settings failed. Check your default printer configuration.")
                                      : formatString(L"Printer settings failed. (%s)", e.message.c_str()));
    }
}

// Repeats the dialog until the margins fit the printer or the user cancels. The starting values
// are the margins accepted earlier, else the default printer's minimum, else the fixed defaults.
// The stored margins change only on success, so a cancel keeps the previous ones.
bool PrintExportJobs::pageSetup()
{
    const DialogUnits units;
    if (m_Frame.isDesignMode())
        return false;
    long start[4];
    if (m_bPrinterChosen && m_bMarginsSet) {
        const double chosen[4] = {m_Margins.left, m_Margins.top, m_Margins.right, m_Margins.bottom};
        for (int side = 0; side < 4; ++side)
            start[side] = units.fromMM(chosen[side]);
    } else if (const QPrinterInfo defaultPrinter = QPrinterInfo::defaultPrinter(); !defaultPrinter.isNull()) {
        // A separate printer object is measured, because minimumMarginsMM changes the margins of
        // the printer it is given.
        QPrinter probe(defaultPrinter, QPrinter::HighResolution);
        const auto minimum = minimumMarginsMM(probe);
        // One unit more than the truncated minimum keeps the proposal from failing the check
        // below. In metric, a minimum of 4.237 mm gives 423, then 424, which is 4.24 mm; 423 alone
        // would be 4.23 mm and be refused.
        start[0] = start[2] = units.fromMM(minimum.first) + 1;
        start[1] = start[3] = units.fromMM(minimum.second) + 1;
    } else {
        for (int side = 0; side < 4; ++side)
            start[side] = units.fromMM(DEFAULT_MARGINS_MM[side]);
    }

    QPrinter& device = printer();
    for (;;) {
        QMarginsF chosen(units.toLayout(start[0]), units.toLayout(start[1]), units.toLayout(start[2]),
                         units.toLayout(start[3]));
        if (!m_PageDialog(device, units.unit(), chosen, &m_Frame))
            return false;
        const PageMargins chosenMM{units.toMM(chosen.left()), units.toMM(chosen.top()), units.toMM(chosen.right()),
                                   units.toMM(chosen.bottom())};
        // Measured again after each OK, since the dialog may have changed the printer or its paper
        // and with them the minimum.
        const auto minimum = minimumMarginsMM(device);
        // A margin equal to the minimum passes.
        if (minimum.first > chosenMM.left || chosenMM.top < minimum.second) {
            showMessage(QMessageBox::Warning,
                        formatString(L"The  margins are below the minimum margins of the printer (left=%.2f, "
                                     L"top=%.2f). Please correct this.",
                                     units.shown(minimum.first), units.shown(minimum.second)));
            // Left and top both go back to the smallest accepted values, even if only one was too
            // small, while right and bottom keep what the user entered for the next round.
            start[0] = units.fromMM(minimum.first) + 1;
            start[1] = units.fromMM(minimum.second) + 1;
            start[2] = units.fromMM(chosenMM.right);
            start[3] = units.fromMM(chosenMM.bottom);
            continue;
        }
        m_Margins = chosenMM;
        m_bMarginsSet = true;
        m_bPrinterChosen = true;
        return true;
    }
}

void PrintExportJobs::exportCsv()
{
    const int mode = m_Frame.getMode();
    // The same conditions on mode, form and database as in onUpdateCommand, repeated because this
    // method is public and can be called without the command's state being checked.
    if ((mode != 0 && mode != MODE_PREVIEW) || isFormShown() || !m_Data.isOpen())
        return;
    dataengine::ExportThread& job = m_Data.getExportThread();
    try {
        job.resetJob(true);
        // The request owns the mapping from the start. The wizard is opened on it with the last
        // used path filled in, and on OK the wizard's version is assigned over it.
        job.m_pExportMapping = std::make_unique<exportengine::ZRExportMapping>();
        m_Data.fillExportMapping(job.m_pExportMapping.get());
        job.m_pExportMapping->setFilePath(dataengine::getSettings().last_csv_export_path);
        exportview::ZRExportWizardDlg wizard(*job.m_pExportMapping);
        if (wizard.exec() != QDialog::Accepted) {
            job.resetJob(true);
            return;
        }
        *job.m_pExportMapping = wizard.getExportMapping();
        // The settings are copied, changed in one field and applied whole. This comes before the
        // export starts, so the path is remembered even if the job then fails.
        dataengine::AppSettings settings = dataengine::getSettings();
        settings.last_csv_export_path = job.m_pExportMapping->getFilePath();
        applySettings(settings, true);
        const std::wstring separator(1, m_Data.getProperties()->csv_separator);
        job.m_pExport = std::make_unique<exportengine::ZRCSVExport>(job.m_pExportMapping->getFilePath(), separator,
                                                                   exportengine::FILE_ENCODING_UTF8, true);
        job.m_nJobKind = dataengine::EXPORT_JOB_CSV;
        job.m_bSingleForm = isSingleForm();
        startJob();
    } catch (const exportengine::ZRExportException& e) {
        job.resetJob(true);
        showMessage(QMessageBox::Critical, formatString(L"Export error (%s)", e.message.c_str()));
    }
}

void PrintExportJobs::exportFiles()
{
    // The browser starts in the last used folder, else in the home directory if it exists, else at
    // the root.
    std::wstring start = dataengine::getSettings().last_files_export_path;
    if (start.empty()) {
        start = zrcommon::ZRAppUtils::getEnvironmentVariable(L"HOME");
        if (start.empty() || !ZRFileUtils::directoryExists(start))
            start = L"/";
    }
    QFileDialog browser(&m_Frame, QStringLiteral("Specify export location..."), q(start));
    browser.setOption(QFileDialog::DontUseNativeDialog);
    browser.setOption(QFileDialog::ShowDirsOnly);
    browser.setFileMode(QFileDialog::Directory);
    if (browser.exec() != QDialog::Accepted || browser.selectedFiles().isEmpty())
        return;
    const std::wstring folder = browser.selectedFiles().constFirst().toStdWString();
    dataengine::AppSettings settings = dataengine::getSettings();
    settings.last_files_export_path = folder;
    applySettings(settings, true);

    dataengine::ExportThread& job = m_Data.getExportThread();
    try {
        job.resetJob(true);
        // The exporter stays in this local pointer until the request is otherwise complete, so the
        // exception for an invalid form destroys it before it ever reaches the job.
        auto files = std::make_unique<exportengine::ZRFileExport>(folder);
        if (isFormShown()) {
            dataengine::UserEntity item = shownItem();
            if (item == dataengine::UserEntity::getEmptyUserEntity())
                throw exportengine::ZRExportException(L"Cannot export files - the form is invalid.");
            job.m_bSingleForm = false;
            job.m_nExportScope = dataengine::EXPORT_SCOPE_SHOWN_ITEM;
            job.m_Item = std::move(item);
            // The list lives on this stack frame, which works because sendMessage returns only
            // after the window has handled the message. With an empty list, setExportedIDs is not
            // called and the exporter keeps its initial state.
            std::list<int> ids;
            sendToModeView(WM_APP_COLLECT_FILE_IDS, reinterpret_cast<WPARAM>(&ids));
            if (!ids.empty())
                files->setExportedIDs(ids);
        } else {
            job.m_bSingleForm = isSingleForm();
            job.m_nExportScope = dataengine::EXPORT_SCOPE_LIST;
        }
        job.m_pExport = std::move(files);
        job.m_nJobKind = dataengine::EXPORT_JOB_FILES;
        startJob();
    } catch (const exportengine::ZRExportException& e) {
        job.resetJob(true);
        showMessage(QMessageBox::Critical, formatString(L"Export error (%s)", e.message.c_str()));
    }
}

void PrintExportJobs::onJobProgress(WPARAM wParam, LPARAM lParam)
{
    // lParam packs two 16-bit values, the state in the high word and the job kind in the low word.
    // For example, 0x00050002 means state 5 and kind 2, and is reported as "Export failed (code:
    // 5)."
    const auto state = static_cast<unsigned>((lParam >> 16) & 0xFFFF);
    const auto kind = static_cast<int>(lParam & 0xFFFF);
    if (state != JOB_DONE && state != JOB_RUNNING) {
        showMessage(QMessageBox::Critical, formatString(L"Export failed (code: %d).", static_cast<int>(state)));
        return;
    }
    // Only a finished state with wParam at 100 leads to a result; running messages end here.
    if (state != JOB_DONE || wParam != 100)
        return;
    switch (kind) {
    case dataengine::EXPORT_JOB_PRINT:
        showPreview();
        return;
    case dataengine::EXPORT_JOB_CSV:
        finishCsvExport();
        return;
    case dataengine::EXPORT_JOB_FILES:
        finishFilesExport();
        return;
    default:
        return;
    }
}

void PrintExportJobs::showPreview()
{
    dataengine::ExportThread& job = m_Data.getExportThread();
    if (!job.m_pPrintout)
        return;
    // The margins are set while the request still owns the printout. The release must also come
    // before resetJob, so that resetting the request cannot destroy the printout the preview now
    // holds.
    job.m_pPrintout->setMargins(m_Margins.left, m_Margins.top, m_Margins.right, m_Margins.bottom);
    // The preview owns the printout from here on.
    auto* preview =
        new printview::ZRPrintViewDlg(job.m_pPrintout.release(), WM_APP_PREVIEW_CLOSED, true, m_Frame.handle(), &m_Frame);
    job.resetJob(false);
    // Stored before prepare runs, because a failure during the layout clears this pointer; storing
    // it afterwards would bring back a preview that is on its way out and keep the command
    // disabled.
    m_pPreviewDialog = preview;
    const auto failed = [this, preview](const QString& message) {
        // A preview that cannot lay its pages out goes, with its printout, once its layout step has returned;
        // printing may be tried again.
        m_pPreviewDialog.clear();
        preview->hide();
        preview->deleteLater();
        showMessage(QMessageBox::Critical, formatString(L"Print preview failed (%s).", message.toStdWString().c_str()));
        m_Frame.updateCommandStates();
    };
    // Connected before the window is shown and prepared, so that a failure signalled during either
    // step is not missed.
    QObject::connect(preview, &printview::ZRPrintViewDlg::preparationFailed, &m_Frame, failed);
    preview->showMaximized();
    preview->prepare();
    // Disables the preview command while this window is open. If the layout has already failed,
    // the pointer is null again and the command can be enabled.
    m_Frame.updateCommandStates();
}

// Writes out what the exporter still holds and then shows the folder of the file. The path is
// copied under the lock before resetJob, since the exporter belongs to the request.
void PrintExportJobs::finishCsvExport()
{
    dataengine::ExportThread& job = m_Data.getExportThread();
    std::wstring path;
    {
        ZRMutexLocker lock(m_Data.getMutex());
        lock.lock();
        try {
            auto* csv = dynamic_cast<exportengine::ZRCSVExport*>(job.m_pExport.get());
            if (!csv)
                throw exportengine::ZRExportException(L"Critical exception during export.");
            csv->flush();
            path = csv->getCSVFilePath();
            job.resetJob(true);
        } catch (const zrcommon::ZRException& e) {
            // A file that cannot be written is reported; the program goes on.
            job.resetJob(true);
            // Released before the message box, which is modal and would otherwise keep the data
            // locked until the user closes it.
            lock.unlock();
            showMessage(QMessageBox::Critical, formatString(L"Export failed (%s).", e.message.c_str()));
            return;
        }
    }
    openFolder(ZRFileUtils::splitPath(PART_DIRECTORY, path), path);
}

// Copies the results under the lock, resets the request, and talks to the user only after the lock
// is gone. Both outcomes can apply: with 3 failures and 5 files written, the warning comes first
// and then the folder opens. If the request holds no file exporter, both counts stay 0 and nothing
// is shown.
void PrintExportJobs::finishFilesExport()
{
    dataengine::ExportThread& job = m_Data.getExportThread();
    std::wstring folder;
    int failures = 0;
    int exported = 0;
    {
        ZRMutexLocker lock(m_Data.getMutex());
        lock.lock();
        if (auto* files = dynamic_cast<exportengine::ZRFileExport*>(job.m_pExport.get())) {
            folder = files->getTargetDirPath();
            failures = files->getFileExportFailures();
            exported = files->getFilesExported();
            job.resetJob(true);
        }
    }
    if (failures > 0)
        showMessage(QMessageBox::Warning, formatString(L"%d file(s) could not be saved.", failures));
    if (exported > 0)
        openFolder(folder, folder);
}

// The folder is taken by value because it is trimmed here. The root is exempt, as removing its
// only slash would leave an empty path. An empty or missing folder ends the call without a
// message.
void PrintExportJobs::openFolder(std::wstring folder, const std::wstring& written)
{
    // The desktop shows the folder; it cannot point at one file in it.
    if (folder != L"/")
        ZRFileUtils::removeTrailingBackslash(folder);
    if (folder != L"/" && (folder.empty() || !ZRFileUtils::directoryExists(folder)))
        return;
    if (!m_Frame.openUrl(QUrl::fromLocalFile(q(folder))))
        m_Frame.statusBar()->showMessage(q(formatString(L"Exported to %s", written.c_str())), kWhereMessageMs);
}

// Clearing the pointer is what allows a new preview; the command states are refreshed afterwards
// so that they see it cleared. The dialog is not deleted here.
void PrintExportJobs::onPreviewClosed()
{
    m_pPreviewDialog = nullptr;
    m_Frame.updateCommandStates();
}

void PrintExportJobs::showMessage(QMessageBox::Icon icon, const std::wstring& text)
{
    zrgui::showMessageBox(&m_Frame, icon, q(dataengine::getProductName()), q(text));
}
