/*
 * Stores an icon id as the id attribute of a system_icon child element and reads it back from
 * there.
 */
#include "dataengine/SystemIconHandler.h"

#include "common/XMLHelpers.h"
#include "dataengine/ValueParsing.h"

namespace dataengine::resource_handlers {

void SystemIconHandler::toXML(zrplatform::XMLNode& element) const
{
    zrplatform::XMLNode icon = element.addChild(L"system_icon");
    zrcommon::xmlAddIntAttribute(icon, L"id", iconId);
}

bool SystemIconHandler::fromXML(const zrplatform::XMLNode& element)
{
    const zrplatform::XMLNode icon = element.getChildNode(L"system_icon");
    // The empty test comes first: without the child element, iconId keeps its value and the result
    // is false.
    return !icon.isEmpty() && zrcommon::xmlGetIntAttribute(icon, L"id", iconId);
}

std::unique_ptr<ResourceItemHandler> SystemIconHandler::clone() const
{
    return std::make_unique<SystemIconHandler>(*this);
}

} // namespace dataengine::resource_handlers
