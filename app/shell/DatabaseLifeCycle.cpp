/*
 * Takes a database through creating, opening, saving and closing, with loads and saves run on the
 * engine's update thread. A step that needs the open database saved first is written into the
 * worker's request by startSave; the result returns as a window message to onLoadSaveProgress, and
 * onSaveResult then closes the database and takes the step. m_bResultPending is set from the start
 * of a run until its result is handled, which keeps startSave from overwriting a request still in
 * use. A step asked for during a save waits in m_SaveFollower.
 */
#include "shell/DatabaseLifeCycle.h"

#include <QAction>
#include <QCoreApplication>
#include <QMessageBox>
#include <QThread>

#include <filesystem>
#include <system_error>
#include <utility>

#include "common/ZRAppUtils.h"
#include "common/ZRByteBuffer.h"
#include "common/crypt/ZRCryptException.h"
#include "common/ZRFileUtils.h"
#include "dataengine/AppServices.h"
#include "dataengine/Data.h"
#include "dataengine/FileHeader.h"
#include "dataengine/ProductNames.h"
#include "dataengine/ResultCodes.h"
#include "platform/FilePath.h"
#include "platform/Format.h"
#include "platform/PosixFiles.h"
#include "platform/WindowMessages.h"
#include "platform/WindowMessaging.h"
#include "preview_mode/UpdateProgressDlg.h"
#include "shell/BrindleApp.h"
#include "shell/CommandIds.h"
#include "shell/InstanceHandshake.h"
#include "shell/MainFrame.h"
#include "shell/PasswordDlg.h"
#include "shell/dbwizard/DBWizardDlg.h"
#include "shell/dbwizard/FillWizardData.h"
#include "shell/RegionalSettings.h"
#include "zrgui/ZRMessageBox.h"

using namespace shellcmd;
using namespace zrplatform;
using zrcommon::ZRFileUtils;

namespace {

constexpr int CODE_CANCELLED = 12;
constexpr int CODE_STOPPED = 15;
constexpr int CODE_CONVERSION_RESTORED = 18;
constexpr int CODE_IS_TEMPLATE = 20;
constexpr int WIZARD_EXISTING = 1;
constexpr int WIZARD_NEW = 2;

QString productName() { return QString::fromStdWString(dataengine::getProductName()); }
QString q(const std::wstring& text) { return QString::fromStdWString(text); }

} // namespace

DatabaseLifeCycle::DatabaseLifeCycle(MainFrame& frame, dataengine::Data& data,
                                     std::unique_ptr<InstanceHandshake> handshake)
    : m_Frame(frame), m_Data(data), m_pHandshake(std::move(handshake)), m_WizardRunner([this](DBWizardData& choice) {
          dbwizard::DBWizardDlg wizard(choice, &m_Frame);
          // Leaving a page writes it back silently; only the page the user is on is checked.
          wizard.setStyle(1);
          if (wizard.exec() != QDialog::Accepted)
              return false;
          choice = wizard.getData();
          return true;
      })
{
}

DatabaseLifeCycle::~DatabaseLifeCycle() = default;

bool DatabaseLifeCycle::isUpdateRunning() { return m_Data.getUpdateThread().isRunning(); }

bool DatabaseLifeCycle::onUpdateCommand(UINT id, CommandState& state)
{
    switch (id) {
    case ID_SAVE:
    case ID_FILE_CLOSE:
        // Both commands start a save, so they need an open database and an idle worker; the
        // commands below need only the idle worker.
        state.enabled = !isUpdateRunning() && m_Data.isOpen();
        return true;
    case ID_FILE_NEW:
    case ID_FILE_OPEN:
        state.enabled = !isUpdateRunning();
        return true;
    default:
        if (id >= ID_RECENT_FIRST && id <= ID_RECENT_LAST) {
            state.enabled = !isUpdateRunning();
            return true;
        }
        return false;
    }
}

bool DatabaseLifeCycle::onCommand(UINT id)
{
    switch (id) {
    case ID_FILE_NEW:
        // An open database is saved first; onSaveResult then closes it and calls newDatabase
        // itself.
        if (m_Data.isOpen())
            closeWithAction(PENDING_NEW);
        else
            newDatabase();
        return true;
    case ID_FILE_OPEN:
        runWizard(WIZARD_EXISTING);
        return true;
    case ID_FILE_CLOSE:
        if (QMessageBox::question(&m_Frame, productName(), QStringLiteral("Do you want to close the database?"),
                                  QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes)
            closeWithAction(PENDING_CLOSE);
        return true;
    case ID_SAVE:
        // The view stores its open item first.
        if (ModeView* view = m_Frame.getModeView(); view && sendMessage(view->handle(), WM_APP_SAVE_VIEW, 0, 0) == 1)
            startSave(PENDING_SAVE, std::wstring());
        return true;
    default:
        if (id >= ID_RECENT_FIRST && id <= ID_RECENT_LAST) {
            // The id says only which menu entry was chosen; the path is the entry's text. An entry
            // for the database already open does nothing.
            const std::wstring path = m_Frame.menuItemText(id).toStdWString();
            if (!path.empty() && path != m_Data.getFilePath())
                switchTo(path);
            return true;
        }
        return false;
    }
}

// Fills in the request and starts the worker; true means that a result will come and that the
// action will be taken if the save succeeds. On false the action is not remembered, so a caller
// that needs it later must use saveThen.
bool DatabaseLifeCycle::startSave(PendingActionEnum action, const std::wstring& nextPath)
{
    // Until its result is handled the last run owns the request: that result reads its pending action. Once it
    // is handled, a worker still running only has to return, and the engine waits for that.
    if (m_bResultPending)
        return false;
    dataengine::Data::UpdateThread& request = m_Data.getUpdateThread();
    request.updatePath.clear();
    request.updateStore = true;
    request.pendingAction = action;
    request.pendingActionArgument = nextPath;
    // Set only when a run has really started: without one no result message would arrive to clear
    // the flag, and every later save would be refused.
    m_bResultPending = m_Data.startUpdate();
    return m_bResultPending;
}

// Saves and then takes the action, also when a save is already on its way. If the user picks a
// recent file during a plain save, PENDING_OPEN and its path are kept here; the first result
// starts a second save that carries them, and the result of that one opens the file. There is one
// place to wait, so a later action replaces an earlier one.
void DatabaseLifeCycle::saveThen(PendingActionEnum action, const std::wstring& nextPath)
{
    if (m_bResultPending && m_Data.getUpdateThread().updateStore) {
        m_SaveFollower = action;
        m_sSaveFollowerPath = nextPath;
        return;
    }
    startSave(action, nextPath);
}

void DatabaseLifeCycle::runSaveFollower()
{
    // Emptied before the save starts, so that a waiting action is taken once and not again after
    // the next result.
    const PendingActionEnum action = std::exchange(m_SaveFollower, PENDING_NONE);
    const std::wstring path = std::exchange(m_sSaveFollowerPath, std::wstring());
    // Closed by what the save itself was for: there is nothing left to save before the action.
    if (action != PENDING_NONE && m_Data.isOpen())
        startSave(action, path);
}

void DatabaseLifeCycle::closeWithAction(PendingActionEnum action)
{
    // The view may refuse to be closed, and then neither the save nor the action happens.
    if (!m_Frame.mayCloseView())
        return;
    saveThen(action, std::wstring());
}

// Opens another database in place of the current one. When a save comes first, openDatabase asks
// the other instances a second time, since one of them may have opened the file in the meantime.
void DatabaseLifeCycle::switchTo(const std::wstring& path)
{
    if (!m_Data.isOpen()) {
        openDatabase(path, false);
        return;
    }
    // Asked before the save, so that a refusal leaves the open database as it is.
    if (!isOpenElsewhere(path))
        saveThen(PENDING_OPEN, path);
}

bool DatabaseLifeCycle::isOpenElsewhere(const std::wstring& path)
{
    if (!m_pHandshake)
        return false;
    // Asked again for every check, because other instances open and close databases while this one
    // runs.
    m_pHandshake->askOtherInstances();
    if (m_pHandshake->findOpenPath(path).empty())
        return false;
    zrgui::showMessageBox(&m_Frame, QMessageBox::Warning, productName(),
                          q(formatString(L"%s is already opened in another instance of the application.",
                                         path.c_str())));
    return true;
}

// Runs a chain in which each step is taken only if the one before gave 0: open, password,
// conversion, start of the loading worker. The backup is made before the file is opened. A 0 from
// all of them means only that the load has begun; its outcome arrives later in onLoadResult.
void DatabaseLifeCycle::openDatabase(const std::wstring& path, bool skipHeaderCheck)
{
    if (isOpenElsewhere(path))
        return;
    m_Data.createBackup(path);
    // A shut-down save of an earlier database must not count for this one's changes.
    m_Data.getUpdateThread().pendingAction = PENDING_NONE;
    // onLoadResult names this path in its message, also when the load fails before the worker
    // starts.
    m_Data.getUpdateThread().updatePath = path;
    m_Data.closeDatabase();
    int code = m_Data.openDatabase(path, skipHeaderCheck);
    if (code == 0)
        code = askPassword(path);
    if (code == 0)
        code = askConversion(path);
    if (code == 0) {
        m_Data.getUpdateThread().updateStore = false;
        // Commands that start a run are disabled while one works, so this starts; were it not, say so.
        m_bResultPending = m_Data.startUpdate();
        if (m_bResultPending)
            return;
        code = 2;
    }
    // An early failure is posted in the form of a worker's result, with the high word 0 for a
    // load, so onLoadResult does the cleaning up in both cases. A refused password travels as 12
    // and closes the database without an error box.
    postMessage(m_Frame.handle(), WM_APP_LOAD_SAVE_PROGRESS, static_cast<WPARAM>(code), 0);
}

int DatabaseLifeCycle::askPassword(const std::wstring& path)
{
    const zrcrypt::ZRSHA256 hash = m_Data.getSerializator().getFileHeader().getPasswordHash();
    // A hash that matches the empty password means that the database has none, so nothing is
    // asked.
    if (hash.verify(zrcommon::ZRByteBuffer()))
        return 0;
    PasswordDlg dialog(hash, q(zrcommon::getFileTitleOfPath(path)));
    if (dialog.exec() != QDialog::Accepted)
        return CODE_CANCELLED;
    m_Data.setPassword(dialog.getPassword());
    return 0;
}

// Asks only when the program's version is newer than the file's and the warning is switched on in
// the settings; otherwise the load goes on without a question. No and Cancel both give up the
// opening.
int DatabaseLifeCycle::askConversion(const std::wstring& path)
{
    const dataengine::FileHeader header = m_Data.getSerializator().getFileHeader();
    if (!dataengine::isVersionNewer(header.getProgramMajorVersion(), header.getProgramMinorVersion(),
                                    header.getFileMajorVersion(), header.getFileMinorVersion()) ||
        !dataengine::getSettings().database_conversion_warning)
        return 0;
    const std::wstring text = formatString(L"'%s' database requires conversion (%s -> %s). Proceed?",
                                           zrcommon::getFileTitleOfPath(path).c_str(),
                                           header.getFileVersionText().c_str(),
                                           header.getProgramVersionText().c_str());
    const auto answer = zrgui::showMessageBox(&m_Frame, QMessageBox::Question, productName(), q(text),
                                              QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    return answer == QMessageBox::Yes ? 0 : CODE_CANCELLED;
}

// The low 16 bits hold the result code and a non-zero high word marks a save: 0x00010000 is a
// successful save, 0x0000000C a load the user cancelled. Progress reports use the same message and
// must leave m_bResultPending set, as the run is still going on.
void DatabaseLifeCycle::onLoadSaveProgress(WPARAM wParam)
{
    const int code = static_cast<int>(wParam & 0xFFFF);
    if (code == static_cast<int>(dataengine::LOAD_SAVE_PROGRESS_REPORT))
        return;
    // Cleared before the handlers below, since they may start the next run, which startSave would
    // otherwise refuse.
    m_bResultPending = false;
    // A stopped run is cleaned up by the code that stopped it, as stopLoad does, so nothing is
    // shown or closed here.
    if (code == CODE_STOPPED)
        return;
    m_Frame.unsetCursor();
    if ((wParam >> 16) & 0xFFFF)
        onSaveResult(code);
    else
        onLoadResult(code);
}

void DatabaseLifeCycle::showError(const std::wstring& text)
{
    zrgui::showMessageBox(&m_Frame, QMessageBox::Critical, productName(), q(text));
}

void DatabaseLifeCycle::onLoadResult(int code)
{
    if (code != 0) {
        if (code != CODE_CANCELLED)
            showError(formatString(L"Could not open the specified file (%s).\nReason: %s",
                                   m_Data.getUpdateThread().updatePath.c_str(),
                                   dataengine::resultCodeText(static_cast<unsigned>(code)).c_str()));
        // This code is reported like other failures, but it leaves the open database and its view
        // in place.
        if (code != CODE_CONVERSION_RESTORED) {
            m_Data.closeDatabase();
            m_Frame.closeModeView();
            m_Frame.showBlankView();
        }
        return;
    }
    if (m_Frame.closeModeView()) {
        dataengine::AppSettings settings = dataengine::getSettings();
        // Done only after a successful load, so a file that failed to open does not enter the list
        // of recent databases.
        settings.addRecentDatabase(m_Data.getFilePath());
        applySettings(settings, false);
        m_Frame.showPreviewMode();
        // Until a view of the items exists, the loaded database keeps the blank view.
        if (!m_Frame.getModeView())
            m_Frame.showBlankView();
        m_Frame.updateRecentMenu();
    }
    m_Frame.updateTitle();
}

void DatabaseLifeCycle::onSaveResult(int code)
{
    // Stored before anything else, for failures too: queryEndSession waits for this value to
    // change.
    m_nLastSaveResult = code;
    dataengine::Data::UpdateThread& request = m_Data.getUpdateThread();
    if (code != 0) {
        // The database stays open with every change, so the user can save again; what was to follow is dropped.
        request.pendingAction = PENDING_NONE;
        m_SaveFollower = PENDING_NONE;
        m_bCloseAfterSave = false;
        showError(formatString(L"Could not save the file.\nReason: %s", saveFailureReason(code).c_str()));
        return;
    }
    // Copied first, because the steps below can start a new run or open a database, and both write
    // to the request.
    const int action = request.pendingAction;
    // A plain save leaves the database open. All other actions close it here, after the save has
    // succeeded, so no step below has to save again.
    if (action != PENDING_NONE && action != PENDING_SAVE)
        m_Data.closeDatabase();
    switch (action) {
    case PENDING_CLOSE:
        m_Frame.closeModeView();
        m_Frame.showBlankView();
        break;
    case PENDING_EXIT:
        // The worker has posted its result and only has to return.
        while (isUpdateRunning())
            QThread::msleep(10);
        m_Frame.closeModeView();
        m_Frame.destroyWindow();
        // The window is gone, so the title update and the follow-up steps after the switch are
        // left out.
        return;
    case PENDING_NEW:
        newDatabase();
        break;
    case PENDING_OPEN:
        m_Frame.closeModeView();
        m_Frame.showBlankView();
        openDatabase(request.pendingActionArgument, false);
        break;
    case PENDING_CREATE:
        createFromTemplate();
        break;
    default:
        break;
    }
    m_Frame.updateTitle();
    if (m_bCloseAfterSave) {
        // Cleared before the call, so that one request closes the window once.
        m_bCloseAfterSave = false;
        m_Frame.closeWindow();
    }
    runSaveFollower();
}

std::wstring DatabaseLifeCycle::saveFailureReason(int code)
{
    // Any database error reads "The database is inconsistent.", which misleads when the file or its folder may
    // not be written: that cause is named instead.
    const std::wstring path = m_Data.getFilePath();
    std::wstring folder = zrcommon::getDirectoryOfPath(path);
    // The folder is tested and shown to the user without its closing separator.
    ZRFileUtils::removeTrailingBackslash(folder);
    if (ZRFileUtils::fileExists(path) && !mayWrite(path))
        return formatString(L"The file %s is read-only.", path.c_str());
    if (ZRFileUtils::directoryExists(folder) && !mayWrite(folder))
        return formatString(L"The folder %s is read-only.", folder.c_str());
    return dataengine::resultCodeText(static_cast<unsigned>(code));
}

void DatabaseLifeCycle::newDatabase()
{
    try {
        // A view that refuses to close stops the command before the database is touched.
        if (m_Frame.getModeView() && !m_Frame.closeModeView())
            return;
        m_Frame.showBlankView();
        m_Data.closeDatabase();
        runWizard(WIZARD_NEW);
    } catch (const zrcrypt::ZRCryptException&) {
    }
}

void DatabaseLifeCycle::runWizard(int startPage)
{
    DBWizardData data;
    dbwizard::fillWizardData(data);
    // resultKind has two uses: going in it chooses the page the wizard starts on, coming back it
    // tells what the user decided. A wizard started for an existing file may therefore end in
    // creating a new one.
    data.resultKind = startPage;
    if (!m_WizardRunner(data))
        return;
    // Kept in a member because createFromTemplate may run long after this method has returned,
    // when the save of the open database has ended.
    m_WizardData = data;
    if (m_WizardData.resultKind == WIZARD_EXISTING) {
        if (m_WizardData.path != m_Data.getFilePath())
            switchTo(m_WizardData.path);
    } else if (m_WizardData.resultKind == WIZARD_NEW) {
        if (m_Data.isOpen())
            saveThen(PENDING_CREATE, std::wstring());
        else
            createFromTemplate();
    }
}

// Undoes a failed creation. An empty file name means that no file of ours was made, and the folder
// goes only if this creation made it. Errors are ignored, as the caller already reports the
// failure that led here.
void DatabaseLifeCycle::removeCreated(const std::wstring& file, const std::wstring& folder, bool folderCreated)
{
    std::error_code error;
    if (!file.empty())
        std::filesystem::remove(zrplatform::toFilePath(file), error);
    if (folderCreated)
        ZRFileUtils::removeDirectory(folder);
}

// Makes the database the wizard described: it copies the template to the chosen path, initialises
// the copy and opens it. An earlier database must be closed by then; onSaveResult does that when
// this runs as PENDING_CREATE. A failure after the folder was made removes what was created so
// far.
void DatabaseLifeCycle::createFromTemplate()
{
    DBWizardData::Template chosen;
    if (!m_WizardData.findTemplate(m_WizardData.templateId, chosen)) {
        showError(L"Cannot create database. Database template data is invalid.");
        return;
    }
    // A template titled Notes is read from the templates folder as Notes plus the template
    // extension.
    const std::wstring source =
        dataengine::getTemplatesFolder() + L"/" + chosen.title + L"." + dataengine::Data::getTemplateExtension();
    const std::wstring target = m_WizardData.path;

    dataengine::AppSettings settings = dataengine::getSettings();
    settings.database_folder_path = m_WizardData.defaultLocation;
    // Applied before the copy, so the chosen location is remembered even if the creation fails;
    // silent, so the settings listeners are not told.
    applySettings(settings, true);

    // The database's own folder is made when missing; one that is there already is used as it is.
    std::wstring folder = zrcommon::getDirectoryOfPath(target);
    ZRFileUtils::removeTrailingBackslash(folder);
    bool folderCreated = false;
    if (!ZRFileUtils::directoryExists(folder)) {
        std::wstring reason;
        if (!ZRFileUtils::createDirectory(folder, &reason)) {
            std::wstring text = formatString(L"Failed to create database folder '%s'.", folder.c_str());
            if (!reason.empty())
                text += formatString(L"\nReason: %s", reason.c_str());
            showError(text);
            return;
        }
        folderCreated = true;
    }

    std::error_code error;
    // With copy_options::none an existing target is an error and is not overwritten.
    if (!std::filesystem::copy_file(toFilePath(source), toFilePath(target), std::filesystem::copy_options::none,
                                    error)) {
        // The file name stays empty here: the copy may have failed because the target already
        // existed, and that file must not be deleted.
        removeCreated(std::wstring(), folder, folderCreated);
        QMessageBox::information(&m_Frame, productName(), QStringLiteral("Failed to create database."));
        return;
    }
    const int code = m_Data.initializeFromTemplate(target);
    if (code != 0) {
        removeCreated(target, folder, folderCreated);
        showError(dataengine::resultCodeText(static_cast<unsigned>(code)));
        return;
    }
    // Only a copy initialised just now is opened with skipHeaderCheck set; the other callers pass
    // false.
    openDatabase(target, true);
}

// A start path comes before the most recent database. The wizard appears only when no file can be
// opened and the recent list is empty; if the listed file is merely missing, the program stays
// without a database.
void DatabaseLifeCycle::openFirstDatabase()
{
    std::wstring path = m_sStartPath;
    const std::deque<std::wstring>& recent = dataengine::getSettings().database_paths;
    if (path.empty() && !recent.empty())
        path = recent.front();
    if (!path.empty() && ZRFileUtils::fileExists(path))
        openDatabase(path, false);
    else if (recent.empty())
        runWizard(WIZARD_NEW);
}

// Chooses the way out by what the worker is doing. During a save it only notes the wish, and
// onSaveResult closes the window afterwards. A load is stopped and dropped, and the window goes at
// once. Otherwise the database is saved with PENDING_EXIT, whose result destroys the window.
void DatabaseLifeCycle::closeForExit()
{
    if (m_Data.getUpdateThread().isRunning()) {
        if (m_Data.getUpdateThread().updateStore) {
            m_bCloseAfterSave = true;
            return;
        }
        stopLoad();
        if (!m_Data.isOpen()) {
            m_Frame.destroyWindow();
            return;
        }
    }
    // Sorting and filtering are ended before the view is closed and the save starts.
    m_Data.getSortFilterThread().terminate(true, false);
    closeWithAction(PENDING_EXIT);
}

void DatabaseLifeCycle::stopLoad()
{
    dataengine::Data::UpdateThread& worker = m_Data.getUpdateThread();
    // A running save is left alone: ending it here and closing the database would lose the
    // changes.
    if (!worker.isRunning() || worker.updateStore)
        return;
    worker.terminate(true, true);
    // What was loaded so far is no database to keep: closed unsaved, so nothing can write it back.
    m_Data.closeDatabase();
    m_Frame.closeModeView();
    m_Frame.showBlankView();
}

void DatabaseLifeCycle::onLocaleChange()
{
    // The handler works on the same data as the update thread, so it is called only while that
    // thread is idle.
    if (m_Data.isOpen() && !isUpdateRunning())
        RegionalSettings::onChanged(m_Data, &m_Frame);
}

// Tells whether the session may end. The caller needs the answer at once, so unlike the other
// saves this one is waited for here. False keeps the session: a save is still running, the view
// refused to close, or the save did not start or failed.
bool DatabaseLifeCycle::queryEndSession()
{
    if (!m_Data.isOpen() && !isUpdateRunning())
        return true;
    dataengine::Data::UpdateThread& worker = m_Data.getUpdateThread();
    if (worker.isRunning()) {
        if (worker.updateStore)
            return false;
        stopLoad();
        worker.pendingAction = PENDING_SHUTDOWN;
        return true;
    }
    // An earlier query has already dealt with this database. openDatabase resets the mark, so a
    // database opened later is examined afresh.
    if (worker.pendingAction == PENDING_SHUTDOWN)
        return true;
    if (!m_Frame.mayCloseView())
        return false;
    m_Data.getSortFilterThread().terminate(true, false);
    if (m_Data.isModified()) {
        // Stands for no result yet. Real codes are cut to 16 bits and so lie between 0 and 65535,
        // which means that -1 cannot be mistaken for one.
        m_nLastSaveResult = -1;
        if (!startSave(PENDING_SHUTDOWN, std::wstring()))
            return false;
        preview_mode::UpdateProgressDlg progress(preview_mode::UpdateProgressDlg::LoadSave, &m_Frame, m_Data);
        progress.exec();
        // The dialog may have seen the worker end before the frame's result handler ran.
        while (m_nLastSaveResult == -1) {
            // Read before the events are processed: the worker posts its result before it ends, so
            // if it had ended by now, the pass below delivers that result. Read afterwards, the
            // loop could stop with the message still in the queue.
            const bool ended = !isUpdateRunning();
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
            if (ended)
                break;
        }
        // A failed save keeps the session: the changes are still only in memory.
        return m_nLastSaveResult == 0;
    }
    return true;
}
