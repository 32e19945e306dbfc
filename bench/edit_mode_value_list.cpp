// The designer's value list dialog over a combo box of 100,000 entries, offscreen: from its start to its list
// painted, then a key typed into the new value, a click on Add, and a click on a row followed by a click on
// Delete, each to the list painted again. Goal: each under 100 ms, as a click in any list of 100,000.
#include "bench/OffscreenGui.h"
#include "dataengine/FieldChange.h"
#include "dataengine/FieldTypes.h"
#include "dataengine/ValueCollection.h"
#include "edit_mode/ValuesCollectionDlg.h"

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <string>

namespace {

using namespace dataengine;

constexpr int ENTRIES = 100000;

FieldChange comboOfManyEntries()
{
    FieldChange change;
    change.clearFlags();
    change.setName(L"Choice");
    change.setRep(REP_COMBOBOX);
    change.setType(TYPE_TEXT);
    ValueCollection entries;
    for (int i = 0; i < ENTRIES; ++i)
        entries.addValue(L"Entry " + std::to_wstring(i), TYPE_TEXT);
    change.setValueCollection(entries);
    return change;
}

// The seconds from the step to the list painted after it.
double untilPainted(edit_mode::ValuesCollectionDlg& dialog, const std::function<void()>& step)
{
    QElapsedTimer clock;
    clock.start();
    step();
    dialog.getValuesList()->viewport()->repaint();
    return static_cast<double>(clock.nsecsElapsed()) / 1e9;
}

void BM_ValueListOf100000Entries(benchmark::State& state)
{
    initFieldTypeNames();
    FieldChange change = comboOfManyEntries();
    for (auto _ : state) {
        edit_mode::ValuesCollectionDlg dialog;
        dialog.setValue(&change);
        double shown = 0, key = 0, added = 0, removed = 0;
        QElapsedTimer clock;
        QTimer::singleShot(0, [&] {
            dialog.getValuesList()->viewport()->repaint();
            shown = static_cast<double>(clock.nsecsElapsed()) / 1e9;
            key = untilPainted(dialog, [&] { QTest::keyClick(dialog.getNewValueEdit(), Qt::Key_A); });
            added = untilPainted(dialog, [&] { QTest::mouseClick(dialog.getAddButton(), Qt::LeftButton); });
            QListView& list = *dialog.getValuesList();
            const QPoint row = list.visualRect(list.model()->index(3, 0)).center();
            removed = untilPainted(dialog, [&] {
                QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, row);
                QTest::mouseClick(dialog.getDeleteButton(), Qt::LeftButton);
            });
            dialog.reject();
        });
        clock.start();
        dialog.exec();
        state.SetIterationTime(shown + key + added + removed);
        state.counters["shown_ms"] = shown * 1000;
        state.counters["key_ms"] = key * 1000;
        state.counters["add_ms"] = added * 1000;
        state.counters["delete_ms"] = removed * 1000;
        state.counters["entries"] = dialog.getValuesList()->model()->rowCount();
    }
}
BENCHMARK(BM_ValueListOf100000Entries)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    return runOffscreenBenchmarks(argc, argv);
}
