#pragma once
// A Data with a listening window for the export thread's jobs: forms and items made in memory, the sorted
// item list set directly, and a run of the prepared job with the job messages it sent.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "dataengine/Data.h"
#include "dataengine/OpenDatabase.h"
#include "dataengine/UserEntity.h"
#include "platform/WindowMessages.h"
#include "tests/dataengine/RecordingWindow.h"
#include "tests/dataengine/TestServices.h"
#include "tests/support/Polling.h"

namespace dataengine::test {

// A job message as (percentage, state).
using JobMessages = std::vector<std::pair<unsigned, unsigned>>;

class ExportJobFixture : public ::testing::Test {
protected:
    ExportJobFixture() { data.addListener(window.handle(), DATA_EVENT_JOBS); }

    void addForm(Entity& form, int defId)
    {
        form.defid = defId;
        data.getSerializator().getEntityDefs().set(&form);
    }

    // A new item of the form with the given values in order id order; its sql_id.
    int addItem(const Entity& form, const std::vector<std::wstring>& values)
    {
        UserEntity item;
        item.defid = form.defid;
        {
            const DatabaseScope scope(*data.getConnection());
            item.updateFromDefinition(form, true);
        }
        auto value = values.begin();
        for (auto& [orderId, field] : item.fields)
            if (value != values.end())
                field.value = *value++;
        return data.getSerializator().getUserDataSet().set(&item);
    }

    void listItems(const std::vector<int>& ids)
    {
        data.getSortedItemList().assign(ids);
        data.getSortedItemList().rebuildIndex();
    }

    // Runs the prepared job on the export thread; the job messages it sent.
    JobMessages runJob()
    {
        window.window.messages.clear();
        ExportThread& job = data.getExportThread();
        EXPECT_TRUE(job.start(&exportThreadProc, &data));
        EXPECT_TRUE(fwktest::pumpUntil(window.dispatcher, [&] { return !job.isRunning(); }));
        JobMessages sent;
        for (const Message& m : window.window.of(zrplatform::WM_APP_JOB_PROGRESS)) {
            EXPECT_EQ(m.lParam & 0xFFFF, static_cast<zrplatform::LPARAM>(job.m_nJobKind));
            sent.emplace_back(static_cast<unsigned>(m.wParam), static_cast<unsigned>(m.lParam >> 16));
        }
        return sent;
    }

    RecordingWindowOnThisThread window;
    TestServices services;
    Data data{true};
};

} // namespace dataengine::test
