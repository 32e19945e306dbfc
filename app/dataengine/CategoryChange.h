#pragma once
// What a change of the category tree sends to the windows with WM_APP_CATEGORY_CHANGED.
#include "dataengine/Category.h"

namespace dataengine {

struct CategoryChange {
    enum KindEnum { REMOVED = 1, CHANGED = 2, MOVED = 3, ADDED = 4 };

    CategoryChange(int changeKind, const Category& changed) : kind(changeKind), category(changed) {}
    void setOther(const Category& second) { other = second; }

    int kind;
    Category category;
    // The parent of an added category, the new parent of a move, the parent of a move among siblings.
    Category other;
};

} // namespace dataengine
