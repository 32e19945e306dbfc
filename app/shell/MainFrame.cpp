/*
 * Runs the main window: it routes commands, swaps the central view, keeps the tray icon and the
 * placement, and turns the workers' messages into follow-up work. Menu items, toolbar buttons,
 * shortcuts and WM_COMMAND all meet in executeCommand, which asks the mode view, the frame and the
 * application in turn; the frame lets its life cycle and jobs answer first. create builds the
 * window, and the start-up message then places it and opens the first database. closeEvent refuses
 * Qt's own closing and calls destroyWindow when no database is open, else it hands over to the
 * life cycle.
 */
#include "shell/MainFrame.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDesktopServices>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QScreen>
#include <QShortcut>
#include <QStatusTipEvent>
#include <QStatusBar>
#include <QTextEdit>
#include <QToolBar>
#include <QUrl>
#include <QWindow>

#include <optional>

#include "common/SystemTimes.h"
#include "common/ZRAppUtils.h"
#include "common/ZRFileUtils.h"
#include "common/ZRRegistry.h"
#include "dataengine/AppServices.h"
#include "dataengine/Data.h"
#include "dataengine/ProductNames.h"
#include "dataview/AutosavePause.h"
#include "platform/WindowMessages.h"
#include "platform/WindowMessaging.h"
#include "shell/AlarmsDlg.h"
#include "shell/BlankView.h"
#include "shell/BrindleApp.h"
#include "shell/CommandIds.h"
#include "shell/DatabaseLifeCycle.h"
#include "shell/FrameData.h"
#include "shell/PrintExportJobs.h"
#include "shell/StatusBar.h"
#include "shell/properties/PropertiesDlg.h"
#include "shell/settings/SettingsDlg.h"
#include "shell/TrayIcon.h"
#include "shell/WindowPlacement.h"
#include "zrgui/ZRMenuHelpers.h"
#include "zrgui/ZRMessageBox.h"
#include "zrgui/ZRResources.h"
#include "zrgui/ZRTrueColorToolBar.h"

using namespace shellcmd;
using namespace zrplatform;

namespace {

constexpr unsigned IDR_MAINFRAME = 128;
// The toolbar's 24-bit pictures: normal and disabled, 32 pixels per button.
constexpr unsigned IDB_TOOLBAR = 142;
constexpr unsigned IDB_TOOLBAR_DISABLED = 147;
constexpr int TOOLBAR_BUTTON_WIDTH = 32;
// The timer numbers only tell onTimer which of the two QTimers fired.
constexpr int ALARM_TIMER = 1;
constexpr int STATE_TIMER = 3;
constexpr int TIMER_PERIOD_MS = 1000;
// A move or resize is written once the window has been still this long.
constexpr int PLACEMENT_SETTLE_MS = 300;
constexpr LPARAM WM_LBUTTONDOWN = 0x0201;
// The frame listens for storage (8) and job (32) events.
constexpr int FRAME_EVENTS = 40;

struct Accelerator {
    QKeySequence keys;
    UINT id;
};

// The status bar's panes that the frame's refresh fills.
void refreshStatusBar(QStatusBar* bar)
{
    // A plain QStatusBar, which Qt makes when the frame has set none, fails the cast and is left
    // alone.
    if (auto* panes = qobject_cast<StatusBar*>(bar)) {
        panes->updateDateTimePane();
        panes->updateFilePane();
    }
}

const std::vector<Accelerator>& accelerators()
{
    // Each key combination may stand here once: Qt treats two enabled shortcuts with the same keys
    // as ambiguous and emits activated for neither, so the command would not run.
    static const std::vector<Accelerator> table = {
        {QKeySequence(Qt::Key_F9), ID_ACTIVATE_ALL_CATEGORIES},
        {QKeySequence(Qt::Key_F10), ID_DEACTIVATE_ALL_CATEGORIES},
        {QKeySequence(Qt::ALT | Qt::Key_X), ID_APP_EXIT},
        {QKeySequence(Qt::Key_Delete), ID_DELETE_ITEMS},
        {QKeySequence(Qt::CTRL | Qt::Key_C), ID_EDIT_COPY},
        {QKeySequence(Qt::CTRL | Qt::Key_Insert), ID_EDIT_COPY},
        {QKeySequence(Qt::SHIFT | Qt::Key_Delete), ID_EDIT_CUT},
        {QKeySequence(Qt::CTRL | Qt::Key_X), ID_EDIT_CUT},
        {QKeySequence(Qt::CTRL | Qt::Key_V), ID_EDIT_PASTE},
        {QKeySequence(Qt::SHIFT | Qt::Key_Insert), ID_EDIT_PASTE},
        {QKeySequence(Qt::ALT | Qt::Key_Backspace), ID_EDIT_UNDO},
        {QKeySequence(Qt::CTRL | Qt::Key_Z), ID_EDIT_UNDO},
        {QKeySequence(Qt::Key_F1), ID_HELP},
        {QKeySequence(Qt::CTRL | Qt::Key_Down), ID_PREVIOUS_ITEM},
        {QKeySequence(Qt::Key_F6), ID_NEXT_PANE},
        {QKeySequence(Qt::Key_Escape), ID_RESET},
        {QKeySequence(Qt::Key_F8), ID_ASSIGN_CATEGORIES},
        {QKeySequence(Qt::CTRL | Qt::Key_N), ID_NEW_ITEM},
        {QKeySequence(Qt::Key_Return), ID_EDIT_ITEM},
        {QKeySequence(Qt::Key_Enter), ID_EDIT_ITEM},
        {QKeySequence(Qt::ALT | Qt::Key_Return), ID_DATABASE_PROPERTIES},
        {QKeySequence(Qt::CTRL | Qt::Key_E), ID_FILE_CLOSE},
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_N), ID_FILE_NEW},
        {QKeySequence(Qt::CTRL | Qt::Key_O), ID_FILE_OPEN},
        {QKeySequence(Qt::CTRL | Qt::Key_S), ID_SAVE},
        {QKeySequence(Qt::CTRL | Qt::Key_Y), ID_EDIT_REDO},
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S), ID_SETTINGS},
        {QKeySequence(Qt::CTRL | Qt::Key_Up), ID_NEXT_ITEM},
        {QKeySequence(Qt::SHIFT | Qt::Key_F6), ID_PREV_PANE},
        {QKeySequence(Qt::Key_F7), ID_FILTER_CATEGORIES},
        {QKeySequence(Qt::CTRL | Qt::Key_D), ID_DESIGN_VIEW},
        {QKeySequence(Qt::CTRL | Qt::Key_P), ID_PREVIEW_VIEW},
    };
    return table;
}

// Keys an editor keeps for itself while it has the focus, ahead of the window's accelerators. Escape is not
// one of them: in the search text or a field of the open item it resets or closes (editors that cancel with
// it, such as a label or grid editor, claim it themselves).
bool isEditorKey(const QKeyEvent& key)
{
    // Qt marks the numeric keypad's Enter with KeypadModifier; without the mask it would not count
    // as unmodified. Shift+Delete still differs from NoModifier, so it stays with the window's cut
    // command.
    const Qt::KeyboardModifiers modifiers = key.modifiers() & ~Qt::KeypadModifier;
    switch (key.key()) {
    case Qt::Key_Delete:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return modifiers == Qt::NoModifier;
    case Qt::Key_C:
    case Qt::Key_X:
    case Qt::Key_V:
    case Qt::Key_Z:
    case Qt::Key_Y:
        return modifiers == Qt::ControlModifier;
    default:
        return false;
    }
}

bool isEditor(QObject* object)
{
    // A combo box with a fixed list has no text to edit, so it leaves the keys to the window's
    // accelerators.
    if (auto* combo = qobject_cast<QComboBox*>(object))
        return combo->isEditable();
    return qobject_cast<QLineEdit*>(object) || qobject_cast<QTextEdit*>(object) ||
           qobject_cast<QPlainTextEdit*>(object) || qobject_cast<QAbstractSpinBox*>(object);
}

// The command strings of the toolbar's buttons: the prompt, then the button's name after the line break.
const std::map<unsigned, QString>& toolBarStrings()
{
    static const std::map<unsigned, QString> strings = {
        {ID_FILE_NEW, QStringLiteral("Create a new database\nNew")},
        {ID_FILE_OPEN, QStringLiteral("Open an existing database\nOpen")},
        {ID_PREVIEW_VIEW, QStringLiteral("Switch to the preview view\nPreview")},
        {ID_DESIGN_VIEW, QStringLiteral("Switch to the design view\nDesign")},
        {ID_SAVE, QStringLiteral("Save the database\nSave")},
        {ID_DATABASE_PROPERTIES, QStringLiteral("Edit the properties of the database\nDatabase")},
        {ID_SETTINGS, QStringLiteral("Edit the application settings\nSettings")},
        {ID_HELP, QStringLiteral("Open the help\nHelp")},
        {ID_APP_EXIT, QStringLiteral("Quit the application\nExit")},
    };
    return strings;
}

std::wstring placementKey()
{
    return L"Software\\" + dataengine::getCompanyName() + L"\\" + dataengine::getProductName() + L"\\MainFrame";
}

QString fileTitleOf(const std::wstring& path) { return QString::fromStdWString(zrcommon::getFileTitleOfPath(path)); }

} // namespace

MainFrame::MainFrame(FrameData& data, std::unique_ptr<TrayIcon> tray, ProfileStore& profile)
    : m_Data(data), m_pTray(std::move(tray)), m_Profile(profile),
      m_AlarmsPresenter([](std::vector<dataengine::Entity> items, const SYSTEMTIME& now) {
          // Without a parent: the dialog stays above every window, the frame hidden in the tray included.
          AlarmsDlg(std::move(items), now, *getData()).exec();
      }),
      m_Opener([](const QUrl& url) { return QDesktopServices::openUrl(url); })
{
    // The program's pictures live in the shell library, which is linked statically.
    Q_INIT_RESOURCE(fwk);
    if (m_pTray)
        m_pTray->onTrigger = [this] {
            sendMessage(handle(), WM_APP_TRAY_NOTIFY, reinterpret_cast<WPARAM>(handle()), WM_LBUTTONDOWN);
        };
    // Each move or resize restarts the timer: moves at 0, 100 and 200 ms lead to one write at
    // about 500 ms.
    m_PlacementTimer.setSingleShot(true);
    m_PlacementTimer.setInterval(PLACEMENT_SETTLE_MS);
    connect(&m_PlacementTimer, &QTimer::timeout, this, [this] { savePlacement(); });
}

MainFrame::~MainFrame()
{
    // The jobs and the life cycle go first, while the frame is still whole; the life cycle holds a
    // reference to it. The filter and the listener are taken away here as well, because the frame
    // can be deleted without destroyWindow.
    m_pJobs.reset();
    m_pLifeCycle.reset();
    qApp->removeEventFilter(this);
    m_Data.removeListener(handle());
    if (m_pTray)
        m_pTray->remove();
}

// Returns false when the icon, the menu or the toolbar fails; the timers, the event filter and the
// listener are then not set up. The recent menu is filled only after buildMenu has made the
// placeholder item by which it is found.
bool MainFrame::create()
{
    const QIcon icon = zrgui::ZRResources::loadIcon(IDR_MAINFRAME);
    if (icon.isNull())
        return false;
    setWindowIcon(icon);
    // The rectangle the start-up takes when the profile holds none, as the system gives a new window.
    if (QScreen* current = screen())
        setGeometry(WindowPlacement::firstRect(current->availableGeometry()));
    if (!buildMenu() || !buildToolBar())
        return false;
    // Without an engine no panes are made, and statusBar() then gives Qt's own plain bar.
    if (dataengine::Data* data = m_Data.getEngine())
        setStatusBar(new StatusBar(*data, this));
    refreshStatusBar(statusBar());
    m_StateTimer.setInterval(TIMER_PERIOD_MS);
    connect(&m_StateTimer, &QTimer::timeout, this, [this] { onTimer(STATE_TIMER); });
    m_StateTimer.start();
    updateTitle();
    buildAccelerators();
    // The filter sits on the application because key events go to the focused editor, not to the
    // frame.
    qApp->installEventFilter(this);
    m_AlarmTimer.setInterval(TIMER_PERIOD_MS);
    connect(&m_AlarmTimer, &QTimer::timeout, this, [this] { onTimer(ALARM_TIMER); });
    m_AlarmTimer.start();
    m_Data.addListener(handle(), FRAME_EVENTS);
    updateRecentMenu();
    showBlankView();
    updateSystemMenu();
    updateCommandStates();
    return true;
}

// Makes a menu item that runs its id and enters it in m_Actions, which updateCommandStates goes
// through. One id can have several actions there, as ID_FILE_NEW has a menu item and a toolbar
// button.
QAction* MainFrame::addCommand(QMenu* menu, const QString& text, UINT id)
{
    QAction* action = menu->addAction(text);
    action->setData(id);
    connect(action, &QAction::triggered, this, [this, id] { executeCommand(id); });
    m_Actions.emplace(id, action);
    return action;
}

bool MainFrame::buildMenu()
{
    // The text after the tab is only shown; the keys themselves are bound in buildAccelerators, so
    // a change of keys has to be made in both places.
    QMenu* database = menuBar()->addMenu(QStringLiteral("&Database"));
    addCommand(database, QStringLiteral("New\tCtrl+Shift+N"), ID_FILE_NEW);
    addCommand(database, QStringLiteral("Open\tCtrl+O"), ID_FILE_OPEN);
    addCommand(database, QStringLiteral("Close\tCtrl+E"), ID_FILE_CLOSE);
    database->addSeparator();
    addCommand(database, QStringLiteral("Print preview"), ID_PRINT_PREVIEW);
    addCommand(database, QStringLiteral("Printer settings"), ID_PRINTER_SETTINGS);
    database->addSeparator();
    QMenu* exportMenu = database->addMenu(QStringLiteral("Export"));
    addCommand(exportMenu, QStringLiteral("CSV"), ID_EXPORT_CSV);
    addCommand(exportMenu, QStringLiteral("File(s)"), ID_EXPORT_FILES);
    database->addSeparator();
    addCommand(database, QStringLiteral("Properties\tAlt+Enter"), ID_DATABASE_PROPERTIES);
    QMenu* recent = database->addMenu(QStringLiteral("&Recent databases"));
    // updateRecentMenu finds this menu by the items in it, so the menu must hold either this
    // placeholder or ID_RECENT_FIRST.
    addCommand(recent, QStringLiteral("(empty)"), ID_RECENT_EMPTY);
    connect(recent, &QMenu::aboutToShow, this, [this] { updateCommandStates(); });
    database->addSeparator();
    addCommand(database, QStringLiteral("E&xit\tAlt+X"), ID_APP_EXIT);

    QMenu* edit = menuBar()->addMenu(QStringLiteral("&Edit"));
    addCommand(edit, QStringLiteral("Undo"), ID_EDIT_UNDO);
    addCommand(edit, QStringLiteral("Redo"), ID_EDIT_REDO);

    QMenu* view = menuBar()->addMenu(QStringLiteral("&View"));
    addCommand(view, QStringLiteral("&Toolbar"), ID_VIEW_TOOLBAR)->setCheckable(true);
    addCommand(view, QStringLiteral("&Status Bar"), ID_VIEW_STATUS_BAR)->setCheckable(true);
    view->addSeparator();
    addCommand(view, QStringLiteral("Design View\tCtrl+D"), ID_DESIGN_VIEW);
    addCommand(view, QStringLiteral("Preview View\tCtrl+P"), ID_PREVIEW_VIEW);
    view->addSeparator();
    addCommand(view, QStringLiteral("Settings\tCtrl+Shift+S"), ID_SETTINGS);

    QMenu* help = menuBar()->addMenu(QStringLiteral("&Help"));
    addCommand(help, QStringLiteral("Help\tF1"), ID_HELP);
    help->addSeparator();
    addCommand(help, QStringLiteral("Visit Varnel"), ID_VISIT);
    help->addSeparator();
    addCommand(help, QStringLiteral("&About..."), ID_APP_ABOUT);

    for (QMenu* menu : {database, exportMenu, edit, view, help})
        connect(menu, &QMenu::aboutToShow, this, [this] { updateCommandStates(); });
    return true;
}

bool MainFrame::buildToolBar()
{
    // 0 stands for a separator.
    static const UINT buttons[] = {ID_FILE_NEW, ID_FILE_OPEN, 0, ID_PREVIEW_VIEW, ID_DESIGN_VIEW, 0, ID_SAVE, 0,
                                   ID_DATABASE_PROPERTIES, ID_SETTINGS, ID_HELP, 0, ID_APP_EXIT};
    zrgui::ZRResources::addHostStrings(toolBarStrings());
    m_pToolBar = new zrgui::ZRTrueColorToolBar(this);
    m_pToolBar->setObjectName(QStringLiteral("standardToolBar"));
    m_pToolBar->setWindowTitle(QStringLiteral("Standard"));
    addToolBar(Qt::TopToolBarArea, m_pToolBar);
    for (const UINT id : buttons) {
        if (id == 0) {
            m_pToolBar->addSeparator();
            continue;
        }
        // The button's name comes from its command string (initTexts).
        QAction* action = m_pToolBar->addAction(QString());
        action->setData(id);
        connect(action, &QAction::triggered, this, [this, id] { executeCommand(id); });
        m_Actions.emplace(id, action);
    }
    // The pictures are loaded once the buttons are in place; a failure here makes create fail too.
    if (!m_pToolBar->loadTrueColorToolBar(TOOLBAR_BUTTON_WIDTH, IDB_TOOLBAR, 0, IDB_TOOLBAR_DISABLED))
        return false;
    m_pToolBar->initTexts();
    return true;
}

void MainFrame::buildAccelerators()
{
    for (const Accelerator& accelerator : accelerators()) {
        auto* shortcut = new QShortcut(accelerator.keys, this);
        shortcut->setContext(Qt::WindowShortcut);
        const UINT id = accelerator.id;
        connect(shortcut, &QShortcut::activated, this, [this, id] { executeCommand(id); });
    }
}

// The mode view has the first say, then the frame, then the application. The list is built anew
// for each call, since views come and go with commands.
std::vector<CommandTarget*> MainFrame::commandChain()
{
    std::vector<CommandTarget*> chain;
    if (m_pModeView)
        chain.push_back(m_pModeView);
    chain.push_back(this);
    if (m_pApplication)
        chain.push_back(m_pApplication);
    return chain;
}

// The first target that knows the id decides, and an id nobody knows is disabled. The state starts
// enabled, so a target that returns true without touching it enables the command.
CommandState MainFrame::commandState(UINT id)
{
    CommandState state;
    for (CommandTarget* target : commandChain()) {
        if (target->onUpdateCommand(id, state))
            return state;
    }
    state.enabled = false;
    return state;
}

void MainFrame::executeCommand(UINT id)
{
    // A shortcut or a WM_COMMAND can arrive while the command's button is grey, so the state is
    // asked here once more and a disabled command does nothing.
    if (!commandState(id).enabled)
        return;
    // A command can delete the frame or mark it destroyed. The guarded pointer is tested before
    // any member is read, so a deleted frame is not touched.
    const QPointer<MainFrame> self(this);
    for (CommandTarget* target : commandChain()) {
        if (target->onCommand(id))
            break;
    }
    // As after any input, the buttons and panes show what the command changed at once, not at the next tick.
    if (self && !m_bDestroyed)
        refreshCommandStates();
}

void MainFrame::refreshCommandStates()
{
    updateCommandStates();
    refreshStatusBar(statusBar());
}

void MainFrame::updateCommandStates()
{
    for (const auto& [id, action] : m_Actions) {
        const CommandState state = commandState(id);
        action->setEnabled(state.enabled);
        // setChecked does not emit triggered, so matching the check mark to the state runs no
        // command.
        if (action->isCheckable())
            action->setChecked(state.checked);
    }
}

void MainFrame::setDatabaseLifeCycle(std::unique_ptr<DatabaseLifeCycle> lifeCycle)
{
    m_pLifeCycle = std::move(lifeCycle);
    updateCommandStates();
}

void MainFrame::setPrintExportJobs(std::unique_ptr<PrintExportJobs> jobs)
{
    m_pJobs = std::move(jobs);
    updateCommandStates();
}

// Goes through all actions with this id and passes over toolbar buttons, whose parent is the
// toolbar. The text includes the part after the tab, and is empty when the id has no menu item.
QString MainFrame::menuItemText(UINT id) const
{
    for (auto [it, end] = m_Actions.equal_range(id); it != end; ++it)
        if (!qobject_cast<QToolBar*>(it->second->parent()))
            return it->second->text();
    return QString();
}

bool MainFrame::onUpdateCommand(UINT id, CommandState& state)
{
    // An id claimed by the life cycle or the jobs does not reach the switch below; onCommand asks
    // them in the same order.
    if (m_pLifeCycle && m_pLifeCycle->onUpdateCommand(id, state))
        return true;
    if (m_pJobs && m_pJobs->onUpdateCommand(id, state))
        return true;
    switch (id) {
    case ID_APP_EXIT:
        // While a worker runs only a load may be left; otherwise the application decides.
        if (!m_Data.isUpdateRunning())
            return false;
        state.enabled = !m_Data.isSaving();
        return true;
    case ID_DESIGN_VIEW:
    case ID_PREVIEW_VIEW: {
        const int shownMode = id == ID_DESIGN_VIEW ? MODE_DESIGN : MODE_PREVIEW;
        const int mode = getMode();
        // A switch needs a view that is not yet in the wanted mode: in design mode the preview
        // command is enabled and the design command is not, and with mode 0 neither is.
        state.enabled = mode != 0 && mode != shownMode && !m_Data.isUpdateRunning();
        return true;
    }
    case ID_VIEW_TOOLBAR:
        state.checked = m_pToolBar && m_pToolBar->isVisible();
        return true;
    case ID_VIEW_STATUS_BAR:
        state.checked = statusBar()->isVisible();
        return true;
    case ID_NEW_ITEM:
    case ID_HELP:
    case ID_VISIT:
    case ID_SETTINGS:
        return true;
    case ID_DATABASE_PROPERTIES:
        state.enabled = m_Data.isOpen() && !m_Data.isUpdateRunning();
        return true;
    default:
        return false;
    }
}

bool MainFrame::onCommand(UINT id)
{
    if (m_pLifeCycle && m_pLifeCycle->onCommand(id))
        return true;
    if (m_pJobs && m_pJobs->onCommand(id))
        return true;
    switch (id) {
    case ID_NEW_ITEM:
        // Enabled without a mode view, and then it does nothing.
        return true;
    case ID_DESIGN_VIEW:
        // The view can refuse twice: first in its answer to this message, then through mayDestroy
        // in closeModeView. Either refusal keeps the old view, and the command still counts as
        // handled.
        if (m_pModeView && sendMessage(m_pModeView->handle(), WM_APP_QUERY_CLOSE_VIEW, 0, 0) != 1)
            return true;
        if (!closeModeView())
            return true;
        if (ModeView* view = m_ModeViewFactory ? m_ModeViewFactory(this, MODE_DESIGN) : nullptr) {
            m_pModeView = view;
            setCentralWidget(view);
            view->show();
        } else {
            showBlankView();
        }
        updateTitle();
        return true;
    case ID_PREVIEW_VIEW:
        // The open item's edits are offered for saving before the view goes.
        if (!mayCloseView() || !closeModeView())
            return true;
        showPreviewMode();
        return true;
    case ID_VIEW_TOOLBAR:
        m_pToolBar->setVisible(!m_pToolBar->isVisible());
        return true;
    case ID_VIEW_STATUS_BAR:
        statusBar()->setVisible(!statusBar()->isVisible());
        return true;
    case ID_HELP:
        showHelp();
        return true;
    case ID_SETTINGS: {
        // The pause needs an engine, so it is optional; it lasts until this case's block ends,
        // after the sheet has closed.
        std::optional<dataview::AutosavePause> pause;
        if (dataengine::Data* data = m_Data.getEngine())
            pause.emplace(*data);
        settings::SettingsDlg sheet;
        sheet.exec();
        return true;
    }
    case ID_DATABASE_PROPERTIES: {
        dataengine::Data* data = m_Data.getEngine();
        if (data == nullptr)
            return true;
        {
            // No save runs while the sheet is open: a save under a password the sheet changes again meanwhile
            // would leave the file under neither.
            const dataview::AutosavePause pause(*data);
            // Declared after the pause, the sheet is destroyed before it, so even its clean-up
            // runs while autosave is held back.
            properties::PropertiesDlg sheet(*data, isDesignMode());
            sheet.exec();
        }
        // What the sheet applied was kept from autosave while it was open; now it is announced as every change
        // is, so that autosave writes it (a new password too) at once.
        if (data->isModified())
            data->notify(dataengine::DATA_EVENT_STORAGE, WM_APP_DATA_MODIFIED, 0, 0, false);
        return true;
    }
    case ID_VISIT:
        m_Opener(QUrl(QString::fromStdWString(dataengine::getCompanyWebAddress())));
        return true;
    default:
        return false;
    }
}

void MainFrame::showHelp()
{
    using zrcommon::ZRAppUtils;
    // The help file lies beside the program and carries its title: an executable titled shell in
    // /opt/app gives /opt/app/shell.chm. It is looked for first, so that a missing file brings a
    // message with its path.
    const std::wstring path = ZRAppUtils::getAppDirectory() + L"/" +
                              zrcommon::getFileTitleOfPath(ZRAppUtils::getAppFileName()) + L".chm";
    if (QFileInfo::exists(QString::fromStdWString(path))) {
        m_Opener(QUrl::fromLocalFile(QString::fromStdWString(path)));
        return;
    }
    zrgui::showMessageBox(this, QMessageBox::Critical, QString::fromStdWString(dataengine::getProductName()),
                          QStringLiteral("Could not find the help file (%1).").arg(QString::fromStdWString(path)));
}

int MainFrame::getMode()
{
    if (!m_pModeView)
        return 0;
    // The view writes its mode through the address in wParam, which works because sendMessage
    // returns only after the handler has run. The result stays 0 when the view leaves the message
    // unanswered.
    int mode = 0;
    sendMessage(m_pModeView->handle(), WM_APP_GET_MODE, reinterpret_cast<WPARAM>(&mode), 0);
    return mode;
}

bool MainFrame::isDesignMode()
{
    const int mode = getMode();
    return mode != 0 && mode != MODE_PREVIEW;
}

// Only the answer 1 lets the view go; anything else keeps it. The question may offer to save
// edits, so it has to come before closeModeView, which deletes the view.
bool MainFrame::mayCloseView()
{
    return !m_pModeView || sendMessage(m_pModeView->handle(), WM_APP_QUERY_CLOSE_VIEW, 0, 0) == 1;
}

bool MainFrame::confirmExit()
{
    if (!dataengine::getSettings().ask_before_exit)
        return true;
    return QMessageBox::question(this, QString::fromStdWString(dataengine::getProductName()),
                                 QStringLiteral("Do you want to exit?"), QMessageBox::Yes | QMessageBox::No) ==
           QMessageBox::Yes;
}

// Deletes the shown view at once, so after true the frame has no central widget until the caller
// sets one. False means that the mode view refused and nothing was changed.
bool MainFrame::closeModeView()
{
    if (m_pModeView && !m_pModeView->mayDestroy())
        return false;
    setUpdatesEnabled(false);
    if (m_pModeView) {
        delete m_pModeView.data();
        m_pModeView = nullptr;
    } else if (m_pBlankView) {
        delete m_pBlankView.data();
        m_pBlankView = nullptr;
    }
    setUpdatesEnabled(true);
    return true;
}

void MainFrame::showPreviewMode()
{
    ModeView* view = m_ModeViewFactory ? m_ModeViewFactory(this, MODE_PREVIEW) : nullptr;
    if (!view)
        return;
    m_pModeView = view;
    setCentralWidget(view);
    view->show();
    // Sent once the view is in place, since sendToDescendants reaches only windows that are
    // already below the frame.
    sendToDescendants(WM_APP_VIEW_ACTIVATED, 0, 0);
    updateTitle();
}

void MainFrame::showBlankView()
{
    if (m_pBlankView && centralWidget() == m_pBlankView)
        return;
    auto* view = new BlankView(this);
    // A view that fails to build is deleted at once, not left behind as a hidden child of the
    // frame.
    if (!view->create()) {
        delete view;
        return;
    }
    m_pBlankView = view;
    setCentralWidget(view);
    view->show();
    updateTitle();
}

void MainFrame::updateTitle()
{
    const QString product = QString::fromStdWString(dataengine::getProductName());
    // The mode decides, not whether a database is open: without a mode view the title says [no
    // database]. The values go in with one arg call, so a %3 in a file name is not taken for a
    // placeholder.
    const int mode = getMode();
    const QString modeText = mode == MODE_DESIGN    ? QStringLiteral("design")
                             : mode == MODE_PREVIEW ? QStringLiteral("preview")
                                                    : QString();
    if (modeText.isEmpty())
        setWindowTitle(QStringLiteral("%1 %2").arg(product, QStringLiteral("[no database]")));
    else
        setWindowTitle(QStringLiteral("%1 - %2 [%3]").arg(product, fileTitleOf(m_Data.getFilePath()), modeText));
    if (auto* bar = qobject_cast<StatusBar*>(statusBar()))
        bar->updateItemCount();
}

QString MainFrame::trayTip()
{
    return QStringLiteral("%1 - %2")
        .arg(QString::fromStdWString(dataengine::getProductName()), fileTitleOf(m_Data.getFilePath()))
        .left(TRAY_TIP_LENGTH);
}

void MainFrame::setTrayIcon(TrayAction action)
{
    if (!m_pTray)
        return;
    switch (action) {
    case TRAY_ADD:
        m_pTray->add(windowIcon(), trayTip());
        break;
    case TRAY_MODIFY:
        m_pTray->modify(windowIcon());
        break;
    case TRAY_DELETE:
        m_pTray->remove();
        break;
    }
}

void MainFrame::toggleTray()
{
    // Whether the window is visible now decides the direction, not m_bShown. Hiding adds the icon
    // and showing removes it, so the user has either the window or the icon to reach the program
    // by.
    if (isVisible()) {
        hide();
        m_bShown = false;
        setTrayIcon(TRAY_ADD);
    } else {
        show();
        raise();
        activateWindow();
        if (m_pModeView)
            m_pModeView->update();
        m_bShown = true;
        setTrayIcon(TRAY_DELETE);
    }
    sendToDescendants(WM_APP_MAIN_WINDOW_SHOWN, isVisible() ? 1 : 0, 0);
}

bool MainFrame::hidesInTray() const
{
    // Without a tray a hidden window could not be reached again.
    return dataengine::getSettings().hide_in_tray && m_pTray && m_pTray->isAvailable();
}

void MainFrame::updateSystemMenu()
{
    // Read before the flags change, because setWindowFlag hides the window and the old state would
    // be lost; a frame that was in the tray stays there.
    const bool visible = isVisible();
    setWindowFlag(Qt::WindowMinimizeButtonHint, !hidesInTray());
    // Changing the flags hides a shown window.
    if (visible)
        show();
}

void MainFrame::updateRecentMenu()
{
    QMenu* menu = nullptr;
    for (QAction* top : menuBar()->actions()) {
        if (!top->menu())
            continue;
        // The menu is known by its contents, not by a kept pointer: it holds the empty item or at
        // least the first recent path.
        menu = zrgui::findMenuWithItem(top->menu(), ID_RECENT_EMPTY);
        if (!menu)
            menu = zrgui::findMenuWithItem(top->menu(), ID_RECENT_FIRST);
        if (menu)
            break;
    }
    if (!menu)
        return;
    // Dropped before the items are removed, so that m_Actions keeps no pointer to an action that
    // goes with them; updateCommandStates below would use it.
    for (auto it = m_Actions.begin(); it != m_Actions.end();) {
        if (it->second->parent() == menu || menu->actions().contains(it->second))
            it = m_Actions.erase(it);
        else
            ++it;
    }
    zrgui::removeAllMenuItems(menu);
    const std::deque<std::wstring>& paths = dataengine::getSettings().database_paths;
    if (paths.empty()) {
        addCommand(menu, QStringLiteral("(empty)"), ID_RECENT_EMPTY);
    } else {
        // The paths get consecutive ids: the third one has ID_RECENT_FIRST + 2. The id limit cuts
        // a longer list short.
        UINT id = ID_RECENT_FIRST;
        for (auto path = paths.begin(); path != paths.end() && id < ID_RECENT_LAST; ++path, ++id)
            addCommand(menu, QString::fromStdWString(*path), id);
    }
    updateCommandStates();
}

void MainFrame::sendToDescendants(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The widgets are collected once, before the first send, so a handler of these messages must
    // not delete other widgets of the frame.
    for (QWidget* widget : findChildren<QWidget*>()) {
        if (auto* window = dynamic_cast<MessageWindow*>(widget))
            sendMessage(window->handle(), message, wParam, lParam);
    }
}

void MainFrame::onStartup()
{
    restorePlacement();
    // Read after the placing, which may have hidden the window in the tray.
    m_bShown = isVisible();
}

void MainFrame::restorePlacement()
{
    const WindowPlacement stored = WindowPlacement::read(m_Profile, placementKey());
    QRect rect = stored.isEmpty() ? geometry() : stored.rect();
    QList<QRect> screens;
    for (QScreen* screen : QGuiApplication::screens())
        screens.append(screen->availableGeometry());
    // The stored rectangle is the client's; the window's frame must fit on the screen too.
    winId();
    // The native window now exists; without it windowHandle would be null and the margins empty.
    const QMargins frame = windowHandle() ? windowHandle()->frameMargins() : QMargins();
    // The frame is added for the fitting and taken off again: with margins of 8 at the sides and
    // bottom and 30 on top, an 800 by 600 client is fitted as 816 by 638.
    rect = WindowPlacement::clampToScreens(rect + frame, screens) - frame;
    // With nothing stored, every start places the window here, as a write of this rectangle would.
    m_PlacementOnFile = stored.isEmpty() ? rect : stored.rect();
    // Tracking starts before setGeometry, so a rectangle that had to be moved onto a screen, and
    // thus differs from the stored one, is written once the window has settled.
    m_bPlacementTracking = true;
    // A window started in the tray is placed too, so that it comes back where it was left.
    setGeometry(rect);
    if (dataengine::getSettings().run_minimized && hidesInTray()) {
        hide();
        setTrayIcon(TRAY_ADD);
    } else {
        show();
        raise();
    }
}

void MainFrame::savePlacement()
{
    if (!m_bPlacementTracking || m_bDestroyed || geometry() == m_PlacementOnFile)
        return;
    m_PlacementOnFile = geometry();
    WindowPlacement(m_PlacementOnFile).write(m_Profile, placementKey());
}

void MainFrame::onTimer(int timerId)
{
    if (timerId == STATE_TIMER) {
        refreshCommandStates();
        if (isBusy())
            setCursor(Qt::WaitCursor);
        else
            unsetCursor();
        return;
    }
    if (timerId != ALARM_TIMER || m_bAlarmsDialogOpen)
        return;
    // Alarms are not looked up while one of these workers runs; the next tick, a second later,
    // tries again.
    if (m_Data.isSortFilterRunning() || m_Data.isUpdateRunning())
        return;
    const SYSTEMTIME now = zrcommon::getCurrentTime();
    std::vector<dataengine::Entity> due = m_Data.getDueAlarmItems(now);
    if (due.empty() || !m_AlarmsPresenter)
        return;
    // The timer keeps firing while the dialog is open; this flag keeps it from opening a second one.
    m_bAlarmsDialogOpen = true;
    m_AlarmsPresenter(std::move(due), now);
    m_bAlarmsDialogOpen = false;
}

bool MainFrame::isBusy()
{
    // A sort or filter counts only while it is being stopped, not during its whole run, so
    // ordinary sorting leaves the cursor as it is.
    return m_Data.isUpdateRunning() || m_Data.isSortFilterStopping() || m_Data.isExportRunning();
}

LRESULT MainFrame::handleMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_COMMAND:
        // The id is the low word of wParam: 0x00010080 gives 0x80, and the bits above do not
        // matter.
        executeCommand(static_cast<UINT>(wParam & 0xFFFF));
        return 0;
    case WM_APP_STARTUP:
        onStartup();
        // The first database may bring up the password dialog or the wizard: their event loops run outside
        // this message's handler, so other windows' messages go on meanwhile.
        QTimer::singleShot(0, this, [this] {
            if (m_pLifeCycle)
                m_pLifeCycle->openFirstDatabase();
        });
        return 1;
    case WM_APP_TRAY_NOTIFY:
        if (wParam == reinterpret_cast<WPARAM>(handle()) && lParam == WM_LBUTTONDOWN)
            toggleTray();
        return 1;
    case WM_APP_DATA_MODIFIED:
        // The save is posted, not run here, so the sender of the notice goes on before it starts;
        // executeCommand then checks whether a save is possible at that time.
        if (dataengine::getSettings().autosave)
            postMessage(handle(), WM_COMMAND, ID_SAVE, 0);
        return 1;
    case WM_APP_IS_FORM_SHOWN:
        if (!m_pModeView)
            return 0;
        return sendMessage(m_pModeView->handle(), WM_APP_IS_FORM_SHOWN, 0, 0) == 1 ? 1 : 0;
    case WM_APP_LOAD_SAVE_PROGRESS:
        // What follows a result may be a dialog (password, wizard, a message): handled outside this message's
        // handler, as at start-up.
        if (m_pLifeCycle && (wParam & 0xFFFF) != dataengine::LOAD_SAVE_PROGRESS_REPORT)
            QTimer::singleShot(0, this, [this, wParam] {
                m_pLifeCycle->onLoadSaveProgress(wParam);
                updateCommandStates();
            });
        updateCommandStates();
        return 1;
    case WM_APP_JOB_PROGRESS:
        // The worker waits for this message: a result's window or message box comes once it has gone on.
        if (m_pJobs)
            QTimer::singleShot(0, this, [this, wParam, lParam] {
                // Asked again, because the jobs may be gone when the event loop gets here. If the
                // frame itself is deleted first, Qt drops the call, as the frame is the timer's
                // context.
                if (m_pJobs)
                    m_pJobs->onJobProgress(wParam, lParam);
                updateCommandStates();
            });
        updateCommandStates();
        return 1;
    case WM_APP_PREVIEW_CLOSED:
        if (m_pJobs)
            m_pJobs->onPreviewClosed();
        return 1;
    default:
        return 0;
    }
}

void MainFrame::closeWindow()
{
    // close delivers its event before it returns, so the flag is set just while closeEvent runs
    // for this call and tells it from the user's closing.
    m_bClosingByProgram = true;
    close();
    m_bClosingByProgram = false;
}

void MainFrame::closeEvent(QCloseEvent* event)
{
    // Ignored first in every case, so Qt does not close the window by itself; what happens is
    // decided below.
    event->ignore();
    if (!m_bClosingByProgram) {
        onSysClose(event);
        return;
    }
    // With a database open the window stays for now: closeForExit takes over, and the closing
    // waits for a running save.
    if (!m_Data.isOpen())
        destroyWindow();
    else if (m_pLifeCycle)
        m_pLifeCycle->closeForExit();
}

void MainFrame::onSysClose(QCloseEvent* event)
{
    if (hidesInTray()) {
        toggleTray();
        return;
    }
    // The open item's edits are offered for saving before the view goes.
    if (!confirmExit() || !mayCloseView() || !closeModeView())
        return;
    // The window may stay open for a while yet, and closeModeView has left it without a central
    // widget.
    showBlankView();
    // With the flag set, this second pass through closeEvent takes the program's branch instead of
    // coming back here.
    m_bClosingByProgram = true;
    closeEvent(event);
    m_bClosingByProgram = false;
}

void MainFrame::destroyWindow()
{
    if (m_bDestroyed)
        return;
    // Further calls do nothing. Until the deletion, this flag also keeps savePlacement from
    // writing and executeCommand from refreshing the states.
    m_bDestroyed = true;
    m_AlarmTimer.stop();
    m_StateTimer.stop();
    m_PlacementTimer.stop();
    m_Data.removeListener(handle());
    hide();
    // The deletion waits for the event loop, because closeEvent calls this and the frame is still
    // in use up the stack.
    deleteLater();
}

bool MainFrame::event(QEvent* event)
{
    // A button's prompt goes to the first pane, as fly-by texts do: Qt's own message would hide every pane.
    if (event->type() == QEvent::StatusTip) {
        if (auto* bar = qobject_cast<StatusBar*>(statusBar()))
            bar->showPrompt(static_cast<QStatusTipEvent*>(event)->tip());
        return true;
    }
    return QMainWindow::event(event);
}

void MainFrame::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange && (windowState() & Qt::WindowMinimized) && hidesInTray()) {
        // Minimising hides the window to the tray instead.
        setWindowState(windowState() & ~Qt::WindowMinimized);
        // The minimised state is cleared before this, so the window does not come back minimised.
        // The state change that the clearing causes lacks the flag and does not enter this branch
        // again.
        toggleTray();
    } else if (event->type() == QEvent::LocaleChange) {
        if (m_pLifeCycle)
            m_pLifeCycle->onLocaleChange();
    } else if (event->type() == QEvent::ActivationChange) {
        // The low word says active, the high word minimised: an active window sends 1, an inactive
        // minimised one 65536.
        const WPARAM state = (isActiveWindow() ? 1 : 0) | (isMinimized() ? 1u << 16 : 0u);
        sendToDescendants(WM_APP_FRAME_ACTIVATED, state, 0);
    }
}

void MainFrame::moveEvent(QMoveEvent* event)
{
    QMainWindow::moveEvent(event);
    // Before restorePlacement has run, moves come from building the window and must not overwrite
    // the stored place.
    if (m_bPlacementTracking)
        m_PlacementTimer.start();
}

void MainFrame::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    if (m_bPlacementTracking)
        m_PlacementTimer.start();
    sendToDescendants(WM_APP_MAIN_WINDOW_SHOWN, isMinimized() ? 0 : 1, 0);
}

bool MainFrame::eventFilter(QObject* watched, QEvent* event)
{
    // Qt offers a key to the focused widget as ShortcutOverride before it tries the shortcuts;
    // accepting it turns the key into an ordinary key press for the editor. Without this, Delete
    // in a text field would run ID_DELETE_ITEMS.
    if (event->type() == QEvent::ShortcutOverride && isEditor(watched)) {
        auto* widget = static_cast<QWidget*>(watched);
        // Editors in other windows, such as a dialog, are left alone.
        if (widget->window() == this && isEditorKey(*static_cast<QKeyEvent*>(event))) {
            event->accept();
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}
