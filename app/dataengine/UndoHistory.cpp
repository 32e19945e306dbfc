/*
 * Keeps whole copies of an entity with a cursor on the current one; undo and redo only move the
 * cursor, while push adds a copy. The cursor has a meaning only while there are snapshots, so
 * emptiness is tested before it is used.
 */
#include "dataengine/UndoHistory.h"

#include <iterator>

#include "zrdb/ZRSQLObject.h"

namespace dataengine {

bool UndoHistory::canUndo() const
{
    return !m_Snapshots.empty() && m_Cursor != m_Snapshots.begin();
}

bool UndoHistory::canRedo() const
{
    return !m_Snapshots.empty() && std::next(m_Cursor) != m_Snapshots.end();
}

const Entity& UndoHistory::current() const
{
    return m_Snapshots.empty() ? Entity::getEmptyEntity() : *m_Cursor;
}

const Entity& UndoHistory::undo()
{
    if (!canUndo())
        return Entity::getEmptyEntity();
    return *--m_Cursor;
}

const Entity& UndoHistory::redo()
{
    if (!canRedo())
        return Entity::getEmptyEntity();
    return *++m_Cursor;
}

void UndoHistory::push(const Entity& definition)
{
    // With A, B, C and the cursor on B, pushing D leaves A, B, D: C can no longer be redone.
    if (!m_Snapshots.empty())
        m_Snapshots.erase(std::next(m_Cursor), m_Snapshots.end());
    m_Snapshots.push_back(definition);
    m_Cursor = std::prev(m_Snapshots.end());
}

void UndoHistory::reset(const Entity& definition)
{
    // This invalidates the cursor; push finds no snapshots, skips its erase and sets the cursor
    // anew.
    m_Snapshots.clear();
    push(definition);
}

void UndoHistory::adoptStoredForm(const Entity& stored)
{
    for (Entity& snapshot : m_Snapshots) {
        if (snapshot.defid != -1)
            continue;
        snapshot.defid = stored.defid;
        // The base's copy takes the row alone: its sql id and state.
        static_cast<zrdb::ZRSQLObject&>(snapshot) = stored;
        snapshot.setCreationDate(stored.getCreationDate());
    }
}

} // namespace dataengine
