/*
 * Builds the program's long-lived objects, runs the event loop and takes everything down again.
 * initInstance prepares the thread pool, log, settings, command line and main window in that
 * order; when it succeeds, run enters the loop and finishes through exitInstance. Exceptions that
 * escape from Qt events or message handlers meet in reportFatalException, which sets m_bFatal and
 * makes run skip the usual shut-down. The free functions at the end reach the one application
 * object through s_pApp.
 */
#include "shell/BrindleApp.h"

#include <QDesktopServices>
#include <QSessionManager>
#include <QMessageBox>
#include <QUrl>

#include <cstdlib>
#include <ctime>
#include <sys/stat.h>

#include "common/ThreadPool.h"
#include "common/UTF8Conversion.h"
#include "common/ZRAppUtils.h"
#include "common/ZRFileUtils.h"
#include "common/ZRLog.h"
#include "common/ZRLogCategories.h"
#include "common/ZRTempFiles.h"
#include "dataengine/Data.h"
#include "dataengine/FieldTypes.h"
#include "dataengine/ProductNames.h"
#include "platform/AppFolders.h"
#include "platform/ProfileStore.h"
#include "platform/Text.h"
#include "platform/WindowMessages.h"
#include "platform/WindowMessaging.h"
#include "platform/qt/QtMessageDispatcher.h"
#include "shell/CAboutDlg.h"
#include "shell/CommandIds.h"
#include "shell/DataFrameData.h"
#include "shell/DatabaseLifeCycle.h"
#include "shell/FatalException.h"
#include "edit_mode/EditSplitterWnd.h"
#include "preview_mode/ListTreeSplitter.h"
#include "shell/InstanceHandshake.h"
#include "shell/MainFrame.h"
#include "shell/PrintExportJobs.h"
#include "shell/QtTrayIcon.h"
#include "shell/VersionCheck.h"
#include "zrdb/ZRBLOBCollection.h"
#include "zrdb/ZRDBSetLogPointer.h"
#include "zrgui/ZRMessageBox.h"
#include "zrimex/ZRIMEXLog.h"

using zrcommon::LOG_ERROR;
using zrcommon::LOG_INFO;
using zrcommon::ZRAppUtils;
using zrcommon::ZRCmdLineArg;

namespace {

// Set first in the constructor and cleared last in the destructor, so the free functions work
// while the members are being built and destroyed.
BrindleApp* s_pApp = nullptr;

bool fileExists(const std::wstring& path)
{
    struct stat info {};
    return ::stat(zrcommon::toUTF8(path).c_str(), &info) == 0;
}

bool isDirectory(const std::wstring& path)
{
    struct stat info {};
    return ::stat(zrcommon::toUTF8(path).c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// The text goes in as an argument, not as the format, so a percent sign in a path is printed as it
// is.
void logLine(int category, const std::wstring& text) { ZRLogPrint(category, "%s", zrcommon::toUTF8(text).c_str()); }

} // namespace

BrindleApp::BrindleApp(int& argc, char** argv)
    : QApplication(argc, argv), m_pDispatcher(std::make_unique<zrplatform::QtMessageDispatcher>())
{
    s_pApp = this;
    // The program ends when the main window goes, not when an alarm box over a hidden window closes.
    setQuitOnLastWindowClosed(false);
    setApplicationName(QString::fromStdWString(dataengine::getProductName()));
    dataengine::installAppServices(this);
    zrplatform::installExceptionGuard(this);
    // A new database gets the default content; the settings it reads are ours from the start.
    m_pData = std::make_unique<dataengine::Data>(false);
}

BrindleApp::~BrindleApp()
{
    // The window works with the frame data and the database by reference, so it has to go while
    // both still exist. If it has already been destroyed, the pointer is null and the delete does
    // nothing.
    delete m_pMainFrame.data();
    // Senders blocked on this thread get 0 before the workers they run on are joined.
    m_pDispatcher.reset();
    m_pFrameData.reset();
    m_pData.reset();
    m_pThreadPool.reset();
    dataengine::installAppServices(nullptr);
    zrplatform::installExceptionGuard(nullptr);
    s_pApp = nullptr;
}

BrindleApp* BrindleApp::instance() { return s_pApp; }

// A failure here does not stop the program: without a log or a folder the function just returns,
// and no log file is added.
void BrindleApp::startLogging()
{
    ZRLog* log = ZRLogCreate();
    if (!log)
        return;
    ZRDBSetLogPointer(log);
    ZRIMEXSetLogPointer(log);
    const std::wstring folder =
        zrplatform::AppFolders::programDataDirectory(dataengine::getProductName()) + L"/logs";
    if (!isDirectory(folder) && !zrplatform::AppFolders::makePrivateDirectories(folder))
        return;
    ZRLogAddFile(LOG_ERROR, zrcommon::toUTF8(folder + L"/errors.log"), 2);
    ZRLogAddCategory(LOG_ERROR, "ERROR");
    ZRLogAddCategory(zrcommon::LOG_GUI_ERROR, "GUI ERROR");
    ZRLogAddCategory(zrcommon::LOG_WARNING, "WARNING");
    ZRLogAddCategory(LOG_INFO, "Info");
    // The file was added under LOG_ERROR and all four categories are routed there, so warnings and
    // information lines land in errors.log too.
    for (int category : {LOG_ERROR, zrcommon::LOG_WARNING, zrcommon::LOG_GUI_ERROR, LOG_INFO})
        ZRLogRouteCategory(category, LOG_ERROR);
}

// False means that the event loop must not be entered. That is not always a failure: a finished
// template conversion also ends here, with its result in m_nExitCode.
bool BrindleApp::initInstance()
{
    m_pThreadPool = std::make_unique<zrcommon::ThreadPool>();
    startLogging();
    ZRLogPrint(LOG_INFO, "%s", ZRLogGetVersion().c_str());
    ZRLogPrint(LOG_INFO, "Logging started...");
    // Making the private temporary folder removes those that ended processes left behind.
    ZRAppUtils::getTempDirectory();
    if (!isRuntimeSupported()) {
        QMessageBox::critical(nullptr, QString::fromStdWString(dataengine::getProductName()),
                              QStringLiteral("The system on this computer is missing some componenents "
                                             "required by this application.\nPlease contact the technical "
                                             "support."));
        return false;
    }
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    dataengine::initFieldTypeNames();
    loadSettings();
    // The program's own file name takes the place of the first argument, which is why the loop
    // starts at 1.
    std::vector<std::wstring> tokens = {ZRAppUtils::getAppFileName()};
    const QStringList arguments = QCoreApplication::arguments();
    for (qsizetype i = 1; i < arguments.size(); ++i)
        tokens.push_back(arguments[i].toStdWString());
    if (!parseCommandLine(tokens))
        return false;
    if (!createMainFrame())
        return false;
    updateSystemMenu();
    // Posted rather than sent, so the window handles it from the event loop, after this function
    // has returned.
    zrplatform::postMessage(m_pMainFrame->handle(), zrplatform::WM_APP_STARTUP, 0, 0);
    return true;
}

// m_pMainFrame is set only once the window has been created and equipped; until then a failed
// creation just deletes the local pointer, and the rest of the program sees no main window.
bool BrindleApp::createMainFrame()
{
    m_pFrameData = std::make_unique<DataFrameData>(*m_pData);
    auto* frame = new MainFrame(*m_pFrameData, std::make_unique<QtTrayIcon>(),
                                zrplatform::ProfileStore::currentUser());
    frame->setApplicationTarget(this);
    // The views are made on demand for the mode asked for; a mode other than design and preview
    // gets null.
    frame->setModeViewFactory([this](QWidget* parent, int mode) -> ModeView* {
        if (mode == shellcmd::MODE_DESIGN)
            return new edit_mode::EditSplitterWnd(*m_pData, *this, parent);
        return mode == shellcmd::MODE_PREVIEW ? new preview_mode::ListTreeSplitter(*m_pData, *this, parent) : nullptr;
    });
    if (!frame->create()) {
        delete frame;
        return false;
    }
    dataengine::Data* data = m_pData.get();
    // The handshake gets a function instead of a path, so it reads the path of the database that
    // is open at the time it asks.
    auto lifeCycle = std::make_unique<DatabaseLifeCycle>(
        *frame, *data, std::make_unique<InstanceHandshake>([data] { return data->getFilePath(); }));
    lifeCycle->setStartPath(m_CommandLine.getArg(std::wstring(), ZRCmdLineArg::KIND_VALUE).value);
    frame->setDatabaseLifeCycle(std::move(lifeCycle));
    frame->setPrintExportJobs(std::make_unique<PrintExportJobs>(*frame, *data));
    m_pMainFrame = frame;
    // Quitting on the last closed window is switched off, so this connection is what ends the
    // event loop when the window is destroyed.
    connect(frame, &QObject::destroyed, this, [] { QCoreApplication::quit(); });
    // Qt emits this when the desktop session is about to end; a refusal from the life cycle asks
    // the session manager to cancel that.
    connect(this, &QGuiApplication::commitDataRequest, this, [this](QSessionManager& manager) {
        if (m_pMainFrame && !m_pMainFrame->getDatabaseLifeCycle()->queryEndSession())
            manager.cancel();
    });
    return true;
}

// True only when the program should start normally, for example with just a database path. With
// CreateTemplate it returns false and the exit code is that of makeTemplate, or 1 when the file
// does not exist; a line that cannot be parsed gives 2.
bool BrindleApp::parseCommandLine(const std::vector<std::wstring>& tokens)
{
    // Starts from an empty object so that a second call does not add the definitions twice.
    m_CommandLine = zrcommon::ZRCommandLine();
    m_CommandLine.addDefinition(ZRCmdLineArg(ZRCmdLineArg::KIND_VALUE), false);
    m_CommandLine.addDefinition(ZRCmdLineArg(L"CreateTemplate", ZRCmdLineArg::KIND_PARAM), false);
    if (!m_CommandLine.parse(tokens)) {
        std::wstring text;
        for (const std::wstring& token : tokens)
            text += (text.empty() ? L"" : L" ") + token;
        logLine(LOG_ERROR, L"Parsing command line failed (" + text + L")");
        if (!m_CommandLine.error.empty())
            logLine(LOG_ERROR, L"Command line error: " + m_CommandLine.error);
        // Not 0: that is what a converted template returns.
        m_nExitCode = 2;
        return false;
    }
    const ZRCmdLineArg& createTemplate = m_CommandLine.getArg(L"CreateTemplate", ZRCmdLineArg::KIND_PARAM);
    if (createTemplate.isSet()) {
        if (fileExists(createTemplate.value)) {
            m_nExitCode = m_pData->makeTemplate(createTemplate.value);
        } else {
            logLine(LOG_ERROR, L"Cannot find path " + createTemplate.value + L", template cration failed.");
            m_nExitCode = 1;
        }
        return false;
    }
    return true;
}

int BrindleApp::run()
{
    const int code = exec();
    // After an escaped exception the program ends at once, without its usual shut-down.
    if (m_bFatal)
        return 1;
    (void)code;
    // The loop's own code is dropped; a normal end returns m_nExitCode.
    return exitInstance();
}

int BrindleApp::exitInstance()
{
    saveSettings();
    zrdb::ZRBLOBCollection::terminate();
    zrcommon::ZRTempFiles::release();
    // The workers have to be finished before the log is destroyed below, since they may still
    // write to it.
    m_pThreadPool.reset();
    ZRLogPrint(LOG_INFO, "Logging ended.");
    ZRLogDestroy();
    return m_nExitCode;
}

// Qt does not support exceptions passing through its event loop, so whatever an event handler
// throws is stopped here. The event then counts as not handled.
bool BrindleApp::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        reportFatalException(std::current_exception());
        return false;
    }
}

// An exception leaving a noexcept function would terminate the process on the spot, so a failure
// of the report itself is swallowed and only the loop is ended.
void BrindleApp::onHandlerException(std::exception_ptr exception) noexcept
{
    try {
        reportFatalException(exception);
    } catch (...) {
        QCoreApplication::exit(1);
    }
}

void BrindleApp::reportFatalException(std::exception_ptr error)
{
    if (m_bFatal)
        return;
    // Set before the message box opens: the box runs an event loop of its own, and another
    // exception arriving there must not open a second box.
    m_bFatal = true;
    const std::wstring text = fatalExceptionText(error);
    logLine(LOG_ERROR, text);
    zrgui::showMessageBox(nullptr, QMessageBox::Critical, QString::fromStdWString(dataengine::getProductName()),
                          QString::fromStdWString(text));
    // Ends every event loop of the thread, nested ones included.
    QCoreApplication::exit(1);
}

// Falls back to the program's own folder when the user's folder is unknown or cannot be made.
std::wstring BrindleApp::getSettingsPath() const
{
    std::wstring folder = getUserDataFolder();
    if (folder.empty())
        folder = ZRAppUtils::getAppDirectory();
    return folder + L"/" + dataengine::getProductName() + L".xml";
}

void BrindleApp::loadSettings()
{
    const std::wstring path = getSettingsPath();
    // Without a settings file, the current defaults are written out, so the file exists from the
    // first start on.
    if (fileExists(path))
        m_Settings.load(path);
    else
        m_Settings.save(path);
}

int BrindleApp::saveSettings()
{
    m_Settings.save(getSettingsPath());
    return 0;
}

// The new settings are in place before anyone is told, so a listener that reads them during the
// message sees the new values. A silent call skips the listeners but still refreshes the system
// menu. Nothing is written to disk here.
void BrindleApp::applySettings(const dataengine::AppSettings& newSettings, bool silent)
{
    m_Settings = newSettings;
    updateSystemMenu();
    if (silent)
        return;
    // A listener may register or leave while it is told.
    const std::vector<zrplatform::HWND> listeners = m_SettingsListeners;
    for (zrplatform::HWND window : listeners)
        zrplatform::sendMessage(window, zrplatform::WM_APP_SETTINGS_CHANGED, 0, 0);
}

void BrindleApp::addSettingsListener(zrplatform::HWND window) { m_SettingsListeners.push_back(window); }

// Removes one entry per call, so a window that registered twice has to leave twice; an unknown
// window changes nothing.
void BrindleApp::removeSettingsListener(zrplatform::HWND window)
{
    const auto found = std::find(m_SettingsListeners.begin(), m_SettingsListeners.end(), window);
    if (found != m_SettingsListeners.end())
        m_SettingsListeners.erase(found);
}

// The window is asked by a sent message, whose answer is needed at once; without a main window the
// answer is false.
bool BrindleApp::isFormVisible()
{
    return m_pMainFrame &&
           zrplatform::sendMessage(m_pMainFrame->handle(), zrplatform::WM_APP_IS_FORM_SHOWN, 0, 0) == 1;
}

void BrindleApp::updateSystemMenu()
{
    if (m_pMainFrame)
        m_pMainFrame->updateSystemMenu();
}

std::wstring BrindleApp::getTemplatesFolder() const { return ZRAppUtils::getAppDirectory() + L"/templates"; }

void BrindleApp::openUrl(const std::wstring& url) { QDesktopServices::openUrl(QUrl(QString::fromStdWString(url))); }

bool BrindleApp::onUpdateCommand(zrplatform::UINT id, zrplatform::CommandState&)
{
    return id == shellcmd::ID_APP_EXIT || id == shellcmd::ID_APP_ABOUT;
}

// True means that the command was dealt with, which includes an exit the user declined.
bool BrindleApp::onCommand(zrplatform::UINT id)
{
    if (id == shellcmd::ID_APP_ABOUT) {
        CAboutDlg about(m_pMainFrame);
        about.exec();
        return true;
    }
    if (id != shellcmd::ID_APP_EXIT)
        return false;
    // Asked before the load is stopped, so that declining leaves a running load undisturbed.
    if (m_pMainFrame && !m_pMainFrame->confirmExit())
        return true;
    // Exit is disabled during a save, so a running worker is a load: it is stopped and nothing of it kept.
    if (m_pMainFrame)
        m_pMainFrame->getDatabaseLifeCycle()->stopLoad();
    if (m_pMainFrame && m_pMainFrame->mayCloseView())
        m_pMainFrame->closeWindow();
    return true;
}

dataengine::Data* getData() { return BrindleApp::instance() ? BrindleApp::instance()->getData() : nullptr; }

// Unlike the method of the same name, this also writes the settings to their file, even for a
// silent call.
void applySettings(const dataengine::AppSettings& newSettings, bool silent)
{
    BrindleApp::instance()->applySettings(newSettings, silent);
    BrindleApp::instance()->saveSettings();
}

// Needs a living application object, whereas getData and getMainWindow answer null without one.
zrcommon::ThreadPool* getThreadPool() { return BrindleApp::instance()->getThreadPool(); }

MainFrame* getMainWindow() { return BrindleApp::instance() ? BrindleApp::instance()->getMainWindow() : nullptr; }

ModeView* getActiveView()
{
    MainFrame* frame = getMainWindow();
    return frame ? frame->getModeView() : nullptr;
}

// Creates the folder on first use. An empty result means that there is no configuration directory
// or that the folder could not be made, and callers have to test for it as getSettingsPath does.
std::wstring getUserDataFolder()
{
    const std::wstring config = ZRAppUtils::getAppDataDirectory();
    if (config.empty())
        return std::wstring();
    const std::wstring folder = config + L"/" + dataengine::getProductName();
    if (!isDirectory(folder) && !zrplatform::AppFolders::makePrivateDirectories(folder))
        return std::wstring();
    return folder;
}

std::wstring getTemplatesFolder() { return BrindleApp::instance()->getTemplatesFolder(); }
