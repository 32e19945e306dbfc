#include "dataengine/UndoHistory.h"

#include <iterator>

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
    if (!m_Snapshots.empty())
        m_Snapshots.erase(std::next(m_Cursor), m_Snapshots.end());
    m_Snapshots.push_back(definition);
    m_Cursor = std::prev(m_Snapshots.end());
}

void UndoHistory::reset(const Entity& definition)
{
    m_Snapshots.clear();
    push(definition);
}

} // namespace dataengine
