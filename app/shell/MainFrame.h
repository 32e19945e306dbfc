#pragma once
// The program's main window: menu, toolbar, status bar and one client view, which is either a mode view (to
// which every command goes first) or the blank view. It enables and routes the commands, switches modes,
// titles itself, hides to the tray, keeps its placement in the profile and looks for due alarms.
#include <QMainWindow>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "dataengine/Entity.h"
#include "platform/CommandTarget.h"
#include "platform/MessageWindow.h"
#include "platform/SystemTime.h"
#include "shell/BlankView.h"
#include "shell/ModeView.h"

class DatabaseLifeCycle;
class FrameData;
class PrintExportJobs;
class QAction;
class QMenu;
class TrayIcon;

namespace zrplatform {
class ProfileStore;
}
namespace zrgui {
class ZRTrueColorToolBar;
}

class MainFrame : public QMainWindow, public zrplatform::MessageWindow, public zrplatform::CommandTarget {
public:
    enum TrayAction { TRAY_ADD = 0, TRAY_MODIFY = 1, TRAY_DELETE = 2 };
    // Shows the due alarms of that moment; runs while the alarms dialog is open.
    using AlarmsPresenter = std::function<void(std::vector<dataengine::Entity>, const SYSTEMTIME&)>;
    // Opens a link or a local file with the desktop's handler; false when that failed.
    using Opener = std::function<bool(const QUrl&)>;

    MainFrame(FrameData& data, std::unique_ptr<TrayIcon> tray, zrplatform::ProfileStore& profile);
    ~MainFrame() override;

    // The window's creation: icon, menu, toolbar, status bar, accelerators, timers, the blank view and the
    // listener registration. False when a step fails; the frame is then not used.
    bool create();

    // The third target of the command chain (after the mode view and the frame).
    void setApplicationTarget(zrplatform::CommandTarget* target) { m_pApplication = target; }
    void setModeViewFactory(ModeViewFactory factory) { m_ModeViewFactory = std::move(factory); }
    void setAlarmsPresenter(AlarmsPresenter presenter) { m_AlarmsPresenter = std::move(presenter); }
    void setOpener(Opener opener) { m_Opener = std::move(opener); }
    // Opening, saving and closing databases; without it those commands stay disabled.
    void setDatabaseLifeCycle(std::unique_ptr<DatabaseLifeCycle> lifeCycle);
    DatabaseLifeCycle* getDatabaseLifeCycle() const { return m_pLifeCycle.get(); }
    // Printing and exporting; without it those commands stay disabled.
    void setPrintExportJobs(std::unique_ptr<PrintExportJobs> jobs);
    PrintExportJobs* getPrintExportJobs() const { return m_pJobs.get(); }
    // Opens a link, a file or a folder with the desktop's handler.
    bool openUrl(const QUrl& url) { return m_Opener(url); }

    bool isShown() const { return m_bShown; }
    ModeView* getModeView() const { return m_pModeView; }
    BlankView* getBlankView() const { return m_pBlankView; }
    // 0 without a mode view or without an answer, else what the view answers (120 preview, 121 design).
    int getMode();
    bool isDesignMode();
    bool mayCloseView();
    bool confirmExit();
    bool closeModeView();
    void showPreviewMode();
    void showBlankView();
    void updateTitle();
    void setTrayIcon(TrayAction action);
    void toggleTray();
    void updateRecentMenu();
    // The minimise button follows the setting "hide_in_tray" (only where there is a tray to hide to).
    void updateSystemMenu();
    // The tray icon's tool tip: product and database title, cut to the 63 characters the tip holds.
    QString trayTip();

    // The start-up handler's placing and showing (the application posts WM_APP_STARTUP once).
    void onStartup();
    // The two 1000 ms timers: 1 looks for due alarms, 3 refreshes the command states and the cursor.
    void onTimer(int timerId);

    // Runs the command along the chain (mode view, frame, application) when its state allows it now.
    void executeCommand(zrplatform::UINT id);
    zrplatform::CommandState commandState(zrplatform::UINT id);
    void updateCommandStates();

    // The program's own closing of the window (WM_CLOSE): without an open database the window goes.
    void closeWindow();
    // Takes the window down for good; the program ends with it.
    void destroyWindow();
    // The text of the menu item with that command id; empty when there is none.
    QString menuItemText(zrplatform::UINT id) const;
    // Sends the message to every message window among the frame's descendants.
    void sendToDescendants(zrplatform::UINT message, zrplatform::WPARAM wParam, zrplatform::LPARAM lParam);

    zrplatform::LRESULT handleMessage(zrplatform::UINT message, zrplatform::WPARAM wParam,
                                      zrplatform::LPARAM lParam) override;
    bool onCommand(zrplatform::UINT id) override;
    bool onUpdateCommand(zrplatform::UINT id, zrplatform::CommandState& state) override;

    static constexpr int TRAY_TIP_LENGTH = 63;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QAction* addCommand(QMenu* menu, const QString& text, zrplatform::UINT id);
    bool buildMenu();
    bool buildToolBar();
    void buildAccelerators();
    bool hidesInTray() const;
    // The user's closing of the window (the close button or the window menu).
    void onSysClose(QCloseEvent* event);
    // The command states and the status bar's panes, as the window's timer refreshes them.
    void refreshCommandStates();
    void restorePlacement();
    void savePlacement();
    std::vector<zrplatform::CommandTarget*> commandChain();
    bool isBusy();
    void showHelp();

    FrameData& m_Data;
    std::unique_ptr<TrayIcon> m_pTray;
    zrplatform::ProfileStore& m_Profile;
    zrplatform::CommandTarget* m_pApplication = nullptr;
    ModeViewFactory m_ModeViewFactory;
    AlarmsPresenter m_AlarmsPresenter;
    Opener m_Opener;
    std::unique_ptr<DatabaseLifeCycle> m_pLifeCycle;
    std::unique_ptr<PrintExportJobs> m_pJobs;

    QPointer<ModeView> m_pModeView;
    QPointer<BlankView> m_pBlankView;
    zrgui::ZRTrueColorToolBar* m_pToolBar = nullptr;
    std::multimap<zrplatform::UINT, QAction*> m_Actions;
    QTimer m_AlarmTimer;
    QTimer m_StateTimer;
    QTimer m_PlacementTimer;
    bool m_bPlacementTracking = false;
    // The rectangle the profile gives the window now: each write of the same one would only wait for the disk.
    QRect m_PlacementOnFile;
    bool m_bShown = false;
    bool m_bAlarmsDialogOpen = false;
    bool m_bClosingByProgram = false;
    bool m_bDestroyed = false;
};
