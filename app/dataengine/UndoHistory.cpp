#include "dataengine/UndoHistory.h"

#include <cstddef>

namespace dataengine {

bool UndoHistory::canUndo() const
{
    return !m_Snapshots.empty() && m_nCursor > 0;
}

bool UndoHistory::canRedo() const
{
    return !m_Snapshots.empty() && m_nCursor + 1 < m_Snapshots.size();
}

const Entity& UndoHistory::undo()
{
    if (!canUndo())
        return Entity::getEmptyEntity();
    return m_Snapshots[--m_nCursor];
}

const Entity& UndoHistory::redo()
{
    if (!canRedo())
        return Entity::getEmptyEntity();
    return m_Snapshots[++m_nCursor];
}

void UndoHistory::push(const Entity& definition)
{
    if (!m_Snapshots.empty())
        m_Snapshots.erase(m_Snapshots.begin() + static_cast<std::ptrdiff_t>(m_nCursor) + 1, m_Snapshots.end());
    m_Snapshots.push_back(definition);
    m_nCursor = m_Snapshots.size() - 1;
}

void UndoHistory::reset(const Entity& definition)
{
    clear();
    push(definition);
}

void UndoHistory::clear()
{
    m_Snapshots.clear();
    m_nCursor = 0;
}

} // namespace dataengine
