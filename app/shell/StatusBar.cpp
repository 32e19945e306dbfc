#include "shell/StatusBar.h"

#include "common/DateTimeMasks.h"
#include "common/SystemTimes.h"
#include "common/ZRFileUtils.h"
#include "common/ZRMutex.h"
#include "dataengine/Data.h"
#include "platform/WindowMessages.h"
#include "zrgui/ZRDateTimeCtrlCalendar.h"

#include <QLabel>
#include <QMouseEvent>
#include <QProgressBar>

#include <utility>

using namespace zrplatform;

namespace {

// A pane as wide as its sizing text when there is room, narrower when the window is; it never sets the
// window's smallest width.
class Pane : public QLabel {
public:
    Pane(const QString& sizingText, QWidget* parent)
        : QLabel(parent), m_nWidth(fontMetrics().horizontalAdvance(sizingText) + 8)
    {
        // The file's name is shown as it stands on disk, never read as HTML.
        setTextFormat(Qt::PlainText);
    }
    QSize sizeHint() const override { return QSize(m_nWidth, QLabel::sizeHint().height()); }
    QSize minimumSizeHint() const override { return QSize(0, QLabel::minimumSizeHint().height()); }

private:
    int m_nWidth;
};

constexpr int STATUS_BAR_EVENTS = dataengine::DATA_EVENT_STORAGE;
constexpr int STATUS_BAR_JOB_EVENTS = dataengine::DATA_EVENT_JOBS | dataengine::DATA_EVENT_ITEMS;

} // namespace

StatusBar::StatusBar(dataengine::Data& data, QWidget* parent) : QStatusBar(parent), m_Data(data)
{
    setObjectName(QStringLiteral("StatusBar"));
    setSizeGripEnabled(false);
    m_Panes[PANE_DATE_TIME] = addPane(QStringLiteral("Status_bar_pane_for_date_time"));
    m_Panes[PANE_ITEMS] = addPane(QStringLiteral("999999 item(s) (999999) sorted in 999s"));
    m_Panes[PANE_FILE] = addPane(QStringLiteral("First_status_bar_pane_for_file_name_and_loading_saving_info"));
    m_pProgress = new QProgressBar(this);
    m_pProgress->setTextVisible(false);
    m_pProgress->setRange(0, 100);
    m_pProgress->setFixedWidth(PROGRESS_WIDTH);
    addWidget(m_pProgress);
    m_pProgress->hide();
    m_Data.addListener(handle(), STATUS_BAR_EVENTS);
    m_Data.addListener(handle(), STATUS_BAR_JOB_EVENTS);
    // A database may have been loaded before the bar was made.
    updateDateTimePane();
    updateItemCount();
    updateFilePane();
}

StatusBar::~StatusBar()
{
    m_Data.removeListener(handle());
    if (m_pCalendar) {
        m_pCalendar->destroy();
        delete m_pCalendar;
    }
}

QLabel* StatusBar::addPane(const QString& sizingText)
{
    auto* pane = new Pane(sizingText, this);
    addWidget(pane);
    return pane;
}

void StatusBar::setPaneText(int index, const QString& text)
{
    m_Panes[index]->setText(text);
}

QString StatusBar::paneText(int index) const
{
    return index >= 0 && index < PANE_PROGRESS ? m_Panes[index]->text() : QString();
}

QString StatusBar::fileTitle()
{
    return QString::fromStdWString(zrcommon::getFileTitleOfPath(m_Data.getFilePath()));
}

void StatusBar::updateItemCount()
{
    int found = 0;
    int all = 0;
    {
        ZRMutexLocker lock(m_Data.getMutex());
        lock.lock();
        found = m_Data.getSortedItemList().getCount();
        all = m_Data.getSerializator().getUserDataSet().countByDefinition(-1);
        const zrcommon::ZRStopWatch& watch = m_Data.getSortStopWatch();
        if (watch.stopped)
            m_LastSortSeconds = watch.getElapsedSeconds();
    }
    if (m_LastSortSeconds)
        setPaneText(PANE_ITEMS, QString::asprintf("%d item(s) (%d), sorted in %.2fs", found, all, *m_LastSortSeconds));
    else
        setPaneText(PANE_ITEMS, QString::asprintf("%d item(s) (%d)", found, all));
}

void StatusBar::updateDateTimePane()
{
    // The worker replaces the properties while it loads: they are read only when it does not run.
    if (!m_Data.getUpdateThread().isRunning()) {
        const std::shared_ptr<const dataengine::Properties> properties = m_Data.getProperties();
        m_sDateMask = properties->getDateMask();
        m_sTimeMask = properties->getTimeMask();
    }
    if (!m_sPrompt.isEmpty())
        return;
    const SYSTEMTIME now = zrcommon::getCurrentTime();
    setPaneText(PANE_DATE_TIME,
                QStringLiteral("%1 %2").arg(QString::fromStdWString(zrcommon::formatDateTime(m_sDateMask, now)),
                                            QString::fromStdWString(zrcommon::formatDateTime(m_sTimeMask, now))));
}

void StatusBar::showPrompt(const QString& prompt)
{
    m_sPrompt = prompt;
    if (prompt.isEmpty())
        updateDateTimePane();
    else
        setPaneText(PANE_DATE_TIME, prompt);
}

void StatusBar::updateFilePane()
{
    // A running worker owns the pane for its progress.
    if (m_Data.getSortFilterThread().isRunning() || m_Data.getUpdateThread().isRunning() ||
        m_Data.getExportThread().isRunning())
        return;
    const QString title = fileTitle();
    if (title.isEmpty()) {
        setPaneText(PANE_FILE, QStringLiteral("[no database]"));
        return;
    }
    const zrcommon::ZRStopWatch& load = m_Data.getLoadStopWatch();
    const zrcommon::ZRStopWatch& save = m_Data.getSaveStopWatch();
    if (save.stopped)
        setPaneText(PANE_FILE, QStringLiteral("%1 %2").arg(title, QString::asprintf("(loaded in %.2fs, saved in %.2fs)",
                                                                                   load.getElapsedSeconds(),
                                                                                   save.getElapsedSeconds())));
    else if (load.stopped)
        setPaneText(PANE_FILE,
                    QStringLiteral("%1 %2").arg(title, QString::asprintf("(loaded in %.2fs)", load.getElapsedSeconds())));
    else
        setPaneText(PANE_FILE, title);
}

LRESULT StatusBar::handleMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_APP_LOAD_SAVE_PROGRESS:
        onLoadSaveProgress(wParam, lParam);
        return 1;
    case WM_APP_FILTER_PROGRESS:
        onFilterProgress(static_cast<int>(wParam));
        return 1;
    case WM_APP_JOB_PROGRESS:
        onJobProgress(static_cast<int>(wParam), static_cast<int>(lParam & 0xFFFF));
        return 1;
    default:
        return 0;
    }
}

void StatusBar::onLoadSaveProgress(WPARAM wParam, LPARAM lParam)
{
    if ((wParam & 0xFFFF) != dataengine::LOAD_SAVE_PROGRESS_REPORT) {
        m_pProgress->hide();
        return;
    }
    const int percentage = static_cast<int>((lParam >> 16) & 0xFFFF);
    const int barState = static_cast<int>(lParam & 0xFFFF);
    if (barState == 1)
        m_pProgress->show();
    else if (barState == 0)
        m_pProgress->hide();
    m_pProgress->setValue(percentage);
    const bool save = ((wParam >> 16) & 0xFFFF) == 1;
    setPaneText(PANE_FILE, QStringLiteral("%1 %2 (%3%)")
                               .arg(save ? QStringLiteral("Saving ") : QStringLiteral("Loading "), fileTitle())
                               .arg(percentage));
}

void StatusBar::onFilterProgress(int percentage)
{
    setPaneText(PANE_FILE, QStringLiteral("Sorting/filtering %1 (%2%)").arg(fileTitle()).arg(percentage));
    if (!m_Data.getSortFilterThread().isRunning() || percentage == 100)
        updateItemCount();
}

void StatusBar::onJobProgress(int percentage, int kind)
{
    QString text;
    switch (kind) {
    case 1:
        text = QString::asprintf("Preparing printout (%d%%)", percentage);
        break;
    case 2:
        text = QString::asprintf("Exporting CSV (%d%%)", percentage);
        break;
    case 3:
        text = QString::asprintf("Exporting files (%d%%)", percentage);
        break;
    default:
        return;
    }
    if (percentage <= 100)
        setPaneText(PANE_FILE, text);
}

void StatusBar::mouseDoubleClickEvent(QMouseEvent* event)
{
    QStatusBar::mouseDoubleClickEvent(event);
    if (m_Panes[PANE_DATE_TIME]->geometry().contains(event->position().toPoint()))
        openCalendar();
}

void StatusBar::openCalendar()
{
    if (m_pCalendar)
        onCalendarClicked(false);
    const QPoint corner = mapToGlobal(m_Panes[PANE_DATE_TIME]->geometry().topLeft());
    m_pCalendar = new zrgui::ZRDateTimeCtrlCalendar(this);
    m_pCalendar->create(this, corner, zrcommon::getCurrentTime(), zrgui::ZRDateTimeCtrlCalendar::ORIGIN_BOTTOM_LEFT);
}

void StatusBar::onCalendarClicked(bool picked)
{
    if (picked || !m_pCalendar)
        return;
    // The popup may be the sender of this call (its hide event on Escape): it goes once its event is done.
    zrgui::ZRDateTimeCtrlCalendar* calendar = std::exchange(m_pCalendar, nullptr);
    calendar->destroy();
    calendar->deleteLater();
}
