/*
 * Checks the undo history as a row of form snapshots with a cursor: undo and redo move it and
 * return the snapshot reached, and reset starts again with one. An undo with nothing before the
 * cursor returns a form with defid -1, which cannot be mistaken for a snapshot, since form() gives
 * those 3.
 */
#include "dataengine/UndoHistory.h"

#include <gtest/gtest.h>

using namespace dataengine;

namespace {

Entity form(const wchar_t* name)
{
    Entity definition(name);
    definition.defid = 3;
    return definition;
}

TEST(UndoHistoryTest, UndoAndRedoWalkTheSnapshots)
{
    UndoHistory history;
    EXPECT_EQ(-1, history.undo().defid);
    EXPECT_EQ(L"", history.redo().name);

    history.reset(form(L"D1"));
    EXPECT_FALSE(history.canUndo());
    EXPECT_FALSE(history.canRedo());
    history.push(form(L"D2"));
    history.push(form(L"D3"));
    EXPECT_EQ(L"D3", history.current().name);
    EXPECT_EQ(L"D2", history.undo().name);
    EXPECT_EQ(L"D2", history.current().name);
    EXPECT_EQ(L"D1", history.undo().name);
    EXPECT_EQ(-1, history.undo().defid); // the cursor stays on D1
    EXPECT_EQ(L"D1", history.current().name);
    EXPECT_EQ(L"D2", history.redo().name);
    EXPECT_EQ(L"D3", history.redo().name);
    EXPECT_FALSE(history.canRedo());
}

TEST(UndoHistoryTest, APushAfterUndoDropsTheRedoBranch)
{
    UndoHistory history;
    history.reset(form(L"D1"));
    history.push(form(L"D2"));
    EXPECT_EQ(L"D1", history.undo().name);
    // The row is now D1, D3, so undo gives D1 and redo gives D3, not D2.
    history.push(form(L"D3"));
    EXPECT_FALSE(history.canRedo());
    EXPECT_EQ(L"D1", history.undo().name);
    EXPECT_EQ(L"D3", history.redo().name);

    history.reset(form(L"E1"));
    EXPECT_FALSE(history.canUndo());
    EXPECT_EQ(L"E1", history.current().name);
}

} // namespace
