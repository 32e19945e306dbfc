#pragma once
// The main window's status bar: date and time, the items found, the open database's file with its load and
// save times or the progress of a running load, save, sort/filter, print or export, and a progress bar for
// loads and saves. It listens to the data engine itself; a double click on the date opens a month calendar.
#include "platform/MessageWindow.h"
#include "zrgui/ZRDateTimeCtrlCalendarListener.h"

#include <QStatusBar>

#include <optional>
#include <string>

class QLabel;
class QProgressBar;

namespace dataengine {
class Data;
}
namespace zrgui {
class ZRDateTimeCtrlCalendar;
}

class StatusBar : public QStatusBar, public zrplatform::MessageWindow, public zrgui::ZRDateTimeCtrlCalendarListener {
    Q_OBJECT
public:
    enum PaneIndex { PANE_DATE_TIME = 0, PANE_ITEMS = 1, PANE_FILE = 2, PANE_PROGRESS = 3 };
    static constexpr int PROGRESS_WIDTH = 150;

    explicit StatusBar(dataengine::Data& data, QWidget* parent = nullptr);
    ~StatusBar() override;

    void updateItemCount();
    // The frame's refresh of panes 0 and 2.
    void updateDateTimePane();
    void updateFilePane();

    // A command's prompt in the first pane while the pointer rests on its button, as the frame's fly-by texts
    // go there; an empty one gives the pane back to the date and time. The other panes stay.
    void showPrompt(const QString& prompt);

    QString paneText(int index) const;
    QProgressBar* progressBar() const { return m_pProgress; }
    zrgui::ZRDateTimeCtrlCalendar* calendar() const { return m_pCalendar; }

    void onCalendarClicked(bool picked) override;
    zrplatform::LRESULT handleMessage(zrplatform::UINT message, zrplatform::WPARAM wParam,
                                      zrplatform::LPARAM lParam) override;

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    QLabel* addPane(const QString& sizingText);
    void setPaneText(int index, const QString& text);
    QString fileTitle();
    void onLoadSaveProgress(zrplatform::WPARAM wParam, zrplatform::LPARAM lParam);
    void onFilterProgress(int percentage);
    void onJobProgress(int percentage, int kind);
    void openCalendar();

    dataengine::Data& m_Data;
    QLabel* m_Panes[3] = {};
    QString m_sPrompt;
    QProgressBar* m_pProgress = nullptr;
    zrgui::ZRDateTimeCtrlCalendar* m_pCalendar = nullptr;
    // The time of the last completed sort: a running sort has restarted the stopwatch.
    std::optional<double> m_LastSortSeconds;
    // The database's date and time formats as last read while no load or save ran.
    std::wstring m_sDateMask;
    std::wstring m_sTimeMask;
};
