#pragma once
// A resource item that names one of the program's own icons by its resource id.
#include "dataengine/ResourceItemHandler.h"

namespace dataengine::resource_handlers {

class SystemIconHandler : public ResourceItemHandler {
public:
    void toXML(zrplatform::XMLNode& element) const override;
    bool fromXML(const zrplatform::XMLNode& element) override;
    std::unique_ptr<ResourceItemHandler> clone() const override;

    int iconId = 0;
};

} // namespace dataengine::resource_handlers
