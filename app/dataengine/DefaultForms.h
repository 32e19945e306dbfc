#pragma once
// The forms a database made from nothing starts with, each filed under its default category.
#include <vector>

#include "dataengine/Entity.h"

namespace dataengine {

class Categories;

class DefaultForms {
public:
    // Contact, Account, Alarm, Note and Link, in that order, not yet stored. A form whose category is not in
    // the tree keeps an empty default category.
    static std::vector<Entity> build(const Categories& categories);
};

} // namespace dataengine
