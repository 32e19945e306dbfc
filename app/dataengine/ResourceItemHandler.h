#pragma once
// The part of a resource item's description that depends on its type.
#include "platform/XMLNode.h"

#include <memory>

namespace dataengine::resource_handlers {

class ResourceItemHandler {
public:
    virtual ~ResourceItemHandler() = default;

    // Adds the handler's part to the item's element.
    virtual void toXML(zrplatform::XMLNode& element) const = 0;
    virtual bool fromXML(const zrplatform::XMLNode& element) = 0;
    virtual std::unique_ptr<ResourceItemHandler> clone() const = 0;
};

} // namespace dataengine::resource_handlers
