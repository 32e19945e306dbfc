#pragma once
// What the categories need of the database that holds them.
namespace dataengine {

class Properties;
class ResourceItems;

class CategoriesOwner {
public:
    virtual ~CategoriesOwner() = default;

    // A copy of the database's properties, and the way to store a changed copy (max_mask hands out masks).
    virtual Properties getProperties() = 0;
    virtual void setProperties(const Properties& properties) = 0;
    // The icons the default tree refers to.
    virtual const ResourceItems& getResourceItems() = 0;
};

} // namespace dataengine
