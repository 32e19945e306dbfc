#pragma once
// Shows the items whose alarms are due, one page at a time, and lets the user confirm, switch off or postpone
// their due alarms; every action saves the item and moves on, and only the six buttons end the dialog.
#include "dataengine/UserEntity.h"
#include "platform/MessageWindow.h"
#include "platform/SystemTime.h"

#include <QDialog>

#include <vector>

class QPushButton;

namespace dataengine {
class Alarm;
class Data;
}

namespace zrgui {
class SimpleBrowser;
}

// A message window so that its saves name it as their origin.
class AlarmsDlg : public QDialog, public zrplatform::MessageWindow {
    Q_OBJECT
public:
    enum Action { ACTION_CONFIRM, ACTION_TURN_OFF, ACTION_LATER };

    // The dialog keeps the items as its own; `now` is the moment at which their alarms were found due.
    AlarmsDlg(std::vector<dataengine::Entity> items, const SYSTEMTIME& now, dataengine::Data& data,
              QWidget* parent = nullptr);
    ~AlarmsDlg() override;

    // The button of the action, for one item or for all that remain.
    QPushButton* button(Action action, bool all) const;
    zrgui::SimpleBrowser* browser() const { return m_pBrowser; }
    int getCurrent() const { return static_cast<int>(m_nCurrent); }

    zrplatform::LRESULT handleMessage(zrplatform::UINT, zrplatform::WPARAM, zrplatform::LPARAM) override { return 0; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void showCurrent();
    void run(Action action, bool all);
    // Changes the current item's due alarms and saves it; a refused save is shown and leaves the item as it was.
    void applyToCurrent(Action action);
    static void changeAlarm(dataengine::Alarm& alarm, Action action, int postponeMinutes);

    zrgui::SimpleBrowser* m_pBrowser = nullptr;
    QPushButton* m_pButtons[3][2] = {};
    std::vector<dataengine::UserEntity> m_Items;
    size_t m_nCurrent = 0;
    SYSTEMTIME m_Now;
    dataengine::Data& m_Data;
};
