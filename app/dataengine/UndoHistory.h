#pragma once
// Undo and redo for the form designer: whole copies of the form definition, one per change, with a cursor
// on the copy shown now.
#include <vector>

#include "dataengine/Entity.h"

namespace dataengine {

class UndoHistory {
public:
    bool canUndo() const;
    bool canRedo() const;
    // The definition to show; the empty definition, with the cursor left where it is, when there is none.
    // The reference stays valid until the next push or reset.
    const Entity& undo();
    const Entity& redo();
    // Drops the redo branch and appends the definition as the one shown now.
    void push(const Entity& definition);
    void reset(const Entity& definition);
    // Forgets every snapshot (the database the definitions came from has closed).
    void clear();

private:
    std::vector<Entity> m_Snapshots;
    size_t m_nCursor = 0; // on a snapshot whenever there is one
};

} // namespace dataengine
