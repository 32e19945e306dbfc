#pragma once
// What the categories need of the database that holds them.
#include <memory>

namespace dataengine {

class Properties;
class ResourceItems;

class CategoriesOwner {
public:
    virtual ~CategoriesOwner() = default;

    // The database's properties, and the way to store a changed copy (max_mask hands out masks).
    virtual std::shared_ptr<const Properties> getProperties() = 0;
    virtual void setProperties(Properties properties) = 0;
    // The icons the default tree refers to.
    virtual const ResourceItems& getResourceItems() = 0;
};

} // namespace dataengine
