/*
 * Lets a test drive the main frame with no database, system tray or real mode view behind it. The
 * test sets public fields, and the overriding methods answer from them when called. What the
 * caller did comes back through public flags and recording lists. Those lists only grow, in call
 * order, so a check on a later step must clear them or count from their earlier size.
 */
#pragma once
// Stand-ins for what the main frame talks to: the open database's state, the tray and a mode view that records
// what it is asked.
#include <QLineEdit>
#include <QVBoxLayout>

#include <set>
#include <string>
#include <vector>

#include "platform/WindowMessages.h"
#include "shell/FrameData.h"
#include "shell/ModeView.h"
#include "shell/TrayIcon.h"

namespace shelltest {

class FakeFrameData : public FrameData {
public:
    bool isOpen() override { return open; }
    // `path` can be set up front; it shows only once `open` is true.
    std::wstring getFilePath() override { return open ? path : std::wstring(); }
    // stopUpdate() ends only a load, so with `saving` set this stays true after it.
    bool isUpdateRunning() override { return loading || saving; }
    bool isSaving() override { return saving; }
    void stopUpdate() override { loading = false; }
    bool isSortFilterRunning() override { return sortFilterRunning; }
    bool isSortFilterStopping() override { return sortFilterStopping; }
    bool isExportRunning() override { return exportRunning; }
    std::vector<dataengine::Entity> getDueAlarmItems(const SYSTEMTIME& now) override
    {
        // The time is recorded but not compared: `dueItems` comes back whatever `now` is.
        askedAt.push_back(now);
        return dueItems;
    }
    void addListener(zrplatform::HWND window, int eventMask) override { listeners.push_back({window, eventMask}); }
    // Removal is logged apart and leaves `listeners` as it was.
    void removeListener(zrplatform::HWND window) override { removed.push_back(window); }

    bool open = false;
    bool loading = false;
    bool saving = false;
    bool sortFilterRunning = false;
    bool sortFilterStopping = false;
    bool exportRunning = false;
    std::wstring path;
    std::vector<dataengine::Entity> dueItems;
    std::vector<SYSTEMTIME> askedAt;
    std::vector<std::pair<zrplatform::HWND, int>> listeners;
    std::vector<zrplatform::HWND> removed;
};

class FakeTray : public TrayIcon {
public:
    explicit FakeTray(bool available) : m_bAvailable(available) {}
    bool isAvailable() const override { return m_bAvailable; }
    void add(const QIcon&, const QString& text) override
    {
        shown = true;
        tip = text;
    }
    void modify(const QIcon&) override {}
    // `tip` outlives the icon, so only `shown` tells whether it is up.
    void remove() override { shown = false; }
    void click() { onTrigger(); }

    bool shown = false;
    QString tip;

private:
    bool m_bAvailable;
};

// A mode view with an edit box that answers a fixed mode and records every command state it is asked for and
// every command it is offered; it handles (enabled) only the commands in `handled`.
class RecordingModeView : public ModeView {
public:
    RecordingModeView(QWidget* parent, int answeredMode) : ModeView(parent), mode(answeredMode)
    {
        auto* layout = new QVBoxLayout(this);
        edit = new QLineEdit(QStringLiteral("abc"), this);
        layout->addWidget(edit);
        layout->addStretch();
        setFocusPolicy(Qt::StrongFocus);
    }

    zrplatform::LRESULT handleMessage(zrplatform::UINT message, zrplatform::WPARAM wParam,
                                      zrplatform::LPARAM) override
    {
        // Recorded before the switch, so messages answered with 0 are logged too.
        messages.push_back(message);
        switch (message) {
        // wParam holds the address of the caller's int, which must still be alive when the message
        // is handled.
        case zrplatform::WM_APP_GET_MODE:
            *reinterpret_cast<int*>(wParam) = mode;
            return 1;
        case zrplatform::WM_APP_QUERY_CLOSE_VIEW:
            return mayClose ? 1 : 0;
        case zrplatform::WM_APP_IS_FORM_SHOWN:
            return formShown ? 1 : 0;
        case zrplatform::WM_APP_SAVE_VIEW:
            return 1;
        default:
            return 0;
        }
    }
    bool onCommand(zrplatform::UINT id) override
    {
        commands.push_back(id);
        // A refused id is still logged: with `handled` = {5}, ids 5 and 7 both land in `commands`,
        // but only 5 returns true.
        return handled.count(id) > 0;
    }
    bool onUpdateCommand(zrplatform::UINT id, zrplatform::CommandState&) override
    {
        updates.push_back(id);
        return handled.count(id) > 0;
    }

    int mode;
    bool mayClose = true;
    bool formShown = false;
    QLineEdit* edit;
    std::vector<zrplatform::UINT> messages;
    std::vector<zrplatform::UINT> commands;
    std::vector<zrplatform::UINT> updates;
    std::set<zrplatform::UINT> handled;
};

} // namespace shelltest
