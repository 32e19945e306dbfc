#pragma once
// The program's item list driven as a user drives it, for the benchmarks of the main window: where the list
// is, when it has been repainted, and a click on a column header timed to the repainted list. A probe
// thread beside the event loop gives the machine's own stalls at the same moments.
#include "preview_mode/ListSearchView.h"
#include "preview_mode/ListTreeSplitter.h"
#include "preview_mode/UserDataList.h"
#include "shell/MainFrame.h"
#include "zrgui/ZRSortedListHeader.h"

#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

namespace benchdriver {

// The item list of the frame's preview mode; null while the frame shows no items.
inline preview_mode::UserDataList* itemList(MainFrame* frame)
{
    auto* splitter = frame ? dynamic_cast<preview_mode::ListTreeSplitter*>(frame->getModeView()) : nullptr;
    return splitter && splitter->getLeftPane() ? splitter->getLeftPane()->getList() : nullptr;
}

// Notes the first time a widget is painted after it was armed, in a clock's milliseconds, and tells `painted`.
class RepaintWatch : public QObject {
public:
    RepaintWatch(QWidget& widget, const QElapsedTimer& clock, std::function<void()> painted = {})
        : m_Clock(clock), m_Painted(std::move(painted))
    {
        widget.installEventFilter(this);
    }

    void arm()
    {
        m_nPainted = -1;
        m_bArmed = true;
    }
    // The time of the first paint since arm; -1 until then.
    qint64 painted() const { return m_nPainted; }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (m_bArmed && event->type() == QEvent::Paint) {
            m_nPainted = m_Clock.elapsed();
            m_bArmed = false;
            if (m_Painted)
                m_Painted();
        }
        return false;
    }

private:
    const QElapsedTimer& m_Clock;
    std::function<void()> m_Painted;
    bool m_bArmed = false;
    qint64 m_nPainted = -1;
};

// A mouse click on the header of a column of the list; the seconds until the list has been repainted with
// the rows of the run the click started, or a negative number when that did not happen within the timeout.
// The wait is a plain event loop, as the program's own: a loop that sleeps between passes would add its
// sleeps to every message the run posts.
inline double clickHeaderToRepaintedList(preview_mode::UserDataList& list, int column, int timeoutMs = 30000)
{
    QElapsedTimer clock;
    QEventLoop loop;
    RepaintWatch watch(*list.viewport(), clock, [&loop] { loop.quit(); });
    const QMetaObject::Connection connection =
        QObject::connect(&list, &preview_mode::UserDataList::listFilled, [&watch] { watch.arm(); });
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    zrgui::ZRSortedListHeader* header = list.getHeader();
    const QPoint inside(header->sectionViewportPosition(column) + header->sectionSize(column) / 2, header->height() / 2);
    clock.start();
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, inside);
    if (watch.painted() < 0)
        loop.exec();
    QObject::disconnect(connection);
    return watch.painted() >= 0 ? static_cast<double>(watch.painted()) / 1000.0 : -1.0;
}

// A thread that wakes every millisecond, as an idle event loop's timer would: the longest it waited between
// two wakes is the floor the machine sets for any stall measured beside it.
class ProbeThread {
public:
    ProbeThread()
        : m_Thread([this] {
              auto last = std::chrono::steady_clock::now();
              while (!m_bStop) {
                  std::this_thread::sleep_for(std::chrono::milliseconds(1));
                  const auto now = std::chrono::steady_clock::now();
                  const long long gap = std::chrono::duration_cast<std::chrono::microseconds>(now - last).count();
                  if (m_bMeasuring)
                      m_nLongest = std::max(m_nLongest.load(), gap);
                  last = now;
              }
          })
    {
    }
    ~ProbeThread()
    {
        m_bStop = true;
        m_Thread.join();
    }
    ProbeThread(const ProbeThread&) = delete;
    ProbeThread& operator=(const ProbeThread&) = delete;

    void measure(bool on) { m_bMeasuring = on; }
    double longestSeconds() const { return static_cast<double>(m_nLongest) / 1e6; }

private:
    std::atomic<bool> m_bStop{false};
    std::atomic<bool> m_bMeasuring{false};
    std::atomic<long long> m_nLongest{0};
    std::thread m_Thread;
};

} // namespace benchdriver
