#pragma once
// The main frame's databases: opening (with the other instances' check and the password), creating from a
// template, saving, closing, and what the frame does once the update worker's load or save has ended. Every
// change of database goes through a save of the open one first; what follows that save is the save's pending
// action.
#include <functional>
#include <memory>
#include <string>

#include "platform/CommandTarget.h"
#include "platform/MessageTypes.h"
#include "shell/dbwizard/DBWizardData.h"

class InstanceHandshake;
class MainFrame;

namespace dataengine {
class Data;
}

class DatabaseLifeCycle : public zrplatform::CommandTarget {
public:
    enum PendingActionEnum {
        PENDING_NONE = 0,
        PENDING_SAVE = 1,
        PENDING_CLOSE = 2,
        PENDING_EXIT = 3,
        PENDING_NEW = 4,
        PENDING_OPEN = 5,
        PENDING_CREATE = 6,
        PENDING_SHUTDOWN = 7,
    };
    // Runs the database wizard modally on the data and leaves the user's choice in it; true when the user chose
    // OK. By default the wizard dialog.
    using WizardRunner = std::function<bool(DBWizardData&)>;

    DatabaseLifeCycle(MainFrame& frame, dataengine::Data& data, std::unique_ptr<InstanceHandshake> handshake);
    ~DatabaseLifeCycle() override;

    void setWizardRunner(WizardRunner runner) { m_WizardRunner = std::move(runner); }
    // The database named on the command line, opened first at start-up.
    void setStartPath(std::wstring path) { m_sStartPath = std::move(path); }

    // False, with nothing started, until the update worker's last result has been handled.
    bool startSave(PendingActionEnum action, const std::wstring& nextPath);
    void closeWithAction(PendingActionEnum action);
    void openDatabase(const std::wstring& path, bool skipHeaderCheck);
    void newDatabase();
    void runWizard(int startPage);
    void createFromTemplate();

    // The start-up handler's last steps: the database of the command line or the newest recent one, else the
    // wizard's new page when nothing was ever opened.
    void openFirstDatabase();
    // WM_APP_LOAD_SAVE_PROGRESS: only results are handled, progress reports pass.
    void onLoadSaveProgress(zrplatform::WPARAM wParam);
    // The program's closing of the window while a database is open.
    void closeForExit();
    // Stops a running load and closes the half-loaded database unsaved.
    void stopLoad();
    // The desktop's regional settings changed; nothing without an open database.
    void onLocaleChange();
    // The desktop's question before the session ends; false keeps the session from ending.
    bool queryEndSession();

    bool onCommand(zrplatform::UINT id) override;
    bool onUpdateCommand(zrplatform::UINT id, zrplatform::CommandState& state) override;

private:
    bool isUpdateRunning();
    // Saves and then does the action; while another save is still to end, the action follows that save instead.
    void saveThen(PendingActionEnum action, const std::wstring& nextPath);
    void runSaveFollower();
    // Asks the other instances; when one of them holds the file, says so and answers true.
    bool isOpenElsewhere(const std::wstring& path);
    // Opens another database: through a save of the open one, or at once.
    void switchTo(const std::wstring& path);
    int askPassword(const std::wstring& path);
    int askConversion(const std::wstring& path);
    void onLoadResult(int code);
    void onSaveResult(int code);
    // Why the open database could not be saved, in the words the user reads.
    std::wstring saveFailureReason(int code);
    void showError(const std::wstring& text);
    // Removes what a failed creation made: the copied file when given, the folder when this creation made it.
    void removeCreated(const std::wstring& file, const std::wstring& folder, bool folderCreated);

    MainFrame& m_Frame;
    dataengine::Data& m_Data;
    std::unique_ptr<InstanceHandshake> m_pHandshake;
    WizardRunner m_WizardRunner;
    std::wstring m_sStartPath;
    DBWizardData m_WizardData;
    // The window's closing waits for the running save's result.
    bool m_bCloseAfterSave = false;
    // A run was started and its result is still to be handled: no other run may take over its pending action.
    bool m_bResultPending = false;
    // What the user asked for while a save ran (an automatic one, say): done once that save has ended.
    PendingActionEnum m_SaveFollower = PENDING_NONE;
    std::wstring m_sSaveFollowerPath;
    // The result of the last save; the session-end query reads it after its save.
    int m_nLastSaveResult = 0;
};
