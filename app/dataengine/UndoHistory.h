#pragma once
// The form designer's history: whole snapshots of the form being edited, with a cursor on the one shown.
#include <list>

#include "dataengine/Entity.h"

namespace dataengine {

class UndoHistory {
public:
    UndoHistory() : m_Cursor(m_Snapshots.end()) {}
    UndoHistory(const UndoHistory&) = delete;
    UndoHistory& operator=(const UndoHistory&) = delete;

    bool canUndo() const;
    bool canRedo() const;
    // The snapshot under the cursor; the empty definition when there is none.
    const Entity& current() const;
    // The snapshot moved to, or the empty definition when there is none to move to. Valid until the next
    // push or reset.
    const Entity& undo();
    const Entity& redo();
    // Drops the snapshots after the cursor and appends a copy, cursor on it.
    void push(const Entity& definition);
    void reset(const Entity& definition);
    // The snapshots of the form taken before its first save (id -1) take the id, row and creation date the
    // save gave it.
    void adoptStoredForm(const Entity& stored);

private:
    std::list<Entity> m_Snapshots;
    std::list<Entity>::iterator m_Cursor;
};

} // namespace dataengine
