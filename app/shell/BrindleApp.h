#pragma once
// The program's application object: made in main, it owns the open database, the settings, the parsed command
// line and the pool of orphaned workers for the life of the process; it starts the program (log, settings,
// command line, main window), guards the event loop and writes the settings at the end.
#include <QApplication>
#include <QPointer>

#include <exception>
#include <memory>
#include <vector>

#include "common/ZRCommandLine.h"
#include "dataengine/AppServices.h"
#include "dataengine/AppSettings.h"
#include "platform/CommandTarget.h"
#include "platform/ExceptionGuard.h"
#include "platform/MessageTypes.h"
#include "preview_mode/PreviewHost.h"
#include "shell/MainFrame.h"

namespace dataengine {
class Data;
}
namespace zrcommon {
class ThreadPool;
}
namespace zrplatform {
class QtMessageDispatcher;
}
class DataFrameData;

class BrindleApp : public QApplication,
                   public dataengine::AppServices,
                   public zrplatform::CommandTarget,
                   public zrplatform::ExceptionGuard,
                   public preview_mode::PreviewHost {
public:
    BrindleApp(int& argc, char** argv);
    ~BrindleApp() override;

    // The one application object; null before it is made and after it has gone.
    static BrindleApp* instance();

    // Start-up; false ends the program without a window (main then returns exitInstance()).
    bool initInstance();
    // The event loop: exitInstance's result, or 1 when an exception escaped a handler.
    int run();
    // Shut-down: writes the settings, releases the temporary files and the workers, ends the log.
    int exitInstance();

    // Replaces the settings in force and tells the settings listeners unless silent; does not write the file.
    void applySettings(const dataengine::AppSettings& newSettings, bool silent);
    int saveSettings();
    void loadSettings();
    // A window may be registered more than once; it is then told once per registration.
    void addSettingsListener(zrplatform::HWND window) override;
    void removeSettingsListener(zrplatform::HWND window) override;
    bool isFormVisible();
    void updateSystemMenu();
    // False when the program is not to go on with a window (a failed parse, or the template option).
    bool parseCommandLine(const std::vector<std::wstring>& tokens);

    dataengine::AppSettings& getSettings() override { return m_Settings; }
    std::wstring getTemplatesFolder() const override;
    void openUrl(const std::wstring& url) override;

    bool onCommand(zrplatform::UINT id) override;
    bool onUpdateCommand(zrplatform::UINT id, zrplatform::CommandState& state) override;

    // Every event goes through the guard: an escaping exception is reported and ends every event loop with 1.
    bool notify(QObject* receiver, QEvent* event) override;
    // Shows and logs the exception's text and ends the event loops; later ones are ignored.
    void reportFatalException(std::exception_ptr error);
    // What a message handler threw, caught by the message dispatcher: the same report.
    void onHandlerException(std::exception_ptr exception) noexcept override;

    dataengine::Data* getData() override { return m_pData.get(); }
    MainFrame* getMainWindow() const { return m_pMainFrame; }
    zrcommon::ThreadPool* getThreadPool() const override { return m_pThreadPool.get(); }
    const zrcommon::ZRCommandLine& getCommandLine() const { return m_CommandLine; }
    int getExitCode() const { return m_nExitCode; }
    // <user data folder>/Fernwick.xml, or beside the program when there is no user data folder.
    std::wstring getSettingsPath() const;

private:
    void startLogging();
    bool createMainFrame();

    dataengine::AppSettings m_Settings;
    std::unique_ptr<dataengine::Data> m_pData;
    std::vector<zrplatform::HWND> m_SettingsListeners;
    zrcommon::ZRCommandLine m_CommandLine;
    int m_nExitCode = 0;
    std::unique_ptr<zrcommon::ThreadPool> m_pThreadPool;
    std::unique_ptr<zrplatform::QtMessageDispatcher> m_pDispatcher;
    std::unique_ptr<DataFrameData> m_pFrameData;
    QPointer<MainFrame> m_pMainFrame;
    bool m_bFatal = false;
};

// The accessors through which the rest of the program reaches the application object.
dataengine::Data* getData();
// Applies the settings (as BrindleApp::applySettings) and writes them to the settings file.
void applySettings(const dataengine::AppSettings& newSettings, bool silent);
zrcommon::ThreadPool* getThreadPool();
MainFrame* getMainWindow();
ModeView* getActiveView();
// <XDG config folder>/Fernwick, created when missing; empty when there is none or it cannot be made.
std::wstring getUserDataFolder();
// The program's folder + "/templates".
std::wstring getTemplatesFolder();
