/*
 * Keeps a typed resource in two shapes: an encrypted XML chunk bound to one database column, and a
 * handler object that knows the data of its type. Loading decodes the chunk, reads the type from
 * the XML and lets the handler made for that type read the rest. Saving goes the other way,
 * encoding type and handler into a fresh chunk just before the base class builds the query. A
 * chunk that gives no XML root has no decoded form, so it is carried along as bytes.
 */
#include "dataengine/ResourceItem.h"

#include "common/XMLHelpers.h"
#include "dataengine/ResourceItemHandlerException.h"
#include "dataengine/SystemIconHandler.h"
#include "dataengine/ValueParsing.h"

namespace dataengine {

using resource_handlers::ResourceItemHandler;
using resource_handlers::SystemIconHandler;

ZR_IMPLEMENT_DYNCREATE(ResourceItem)

namespace {
const wchar_t* const kInvalidHandler = L"The resource handler is invalid.";
}

// An item of the default type gets no handler, so setIconId and toXML throw for it until fromXML
// or an assignment brings one.
ResourceItem::ResourceItem(int itemType) : type(itemType), m_pHandler(makeHandler(itemType))
{
    bindColumns();
}

// The handler has a single owner, so a copy takes a clone of it rather than sharing the pointer.
ResourceItem::ResourceItem(const ResourceItem& other)
    : zrdb::ZRSQLXMLDataItem(other), data(other.data), type(other.type),
      m_pHandler(other.m_pHandler ? other.m_pHandler->clone() : nullptr), m_bOpaque(other.m_bOpaque)
{
}

ResourceItem& ResourceItem::operator=(const ResourceItem& other)
{
    if (this == &other)
        return *this;
    zrdb::ZRSQLXMLDataItem::operator=(other);
    data = other.data;
    type = other.type;
    m_pHandler = other.m_pHandler ? other.m_pHandler->clone() : nullptr;
    m_bOpaque = other.m_bOpaque;
    return *this;
}

void ResourceItem::bindColumns()
{
    addParam(zrdb::ZRSQLParam(L"data", &data));
}

std::unique_ptr<ResourceItemHandler> ResourceItem::makeHandler(int itemType)
{
    if (itemType == TYPE_SYSTEM_ICON)
        return std::make_unique<SystemIconHandler>();
    return nullptr;
}

// Two cases fail here with different texts: an item with no handler at all, and one whose handler
// belongs to another type.
void ResourceItem::setIconId(int iconId)
{
    if (!m_pHandler)
        throw ResourceItemHandlerException(L"Cannot set icon identifier. The handler is not initialized.");
    auto* icon = dynamic_cast<SystemIconHandler*>(m_pHandler.get());
    if (!icon)
        throw ResourceItemHandlerException(L"Cannot initalize resource - the resource handler is of wrong type.");
    icon->iconId = iconId;
}

int ResourceItem::getIconId() const
{
    const auto* icon = dynamic_cast<const SystemIconHandler*>(m_pHandler.get());
    return icon ? icon->iconId : 0;
}

zrplatform::XMLNode ResourceItem::toXML() const
{
    if (!m_pHandler)
        throw ResourceItemHandlerException(kInvalidHandler);
    zrplatform::XMLNode element = zrplatform::XMLNode::createXMLTopNode(L"resource_item");
    zrcommon::xmlAddIntAttribute(element, L"type", type);
    m_pHandler->toXML(element);
    return element;
}

// The element's type replaces the one given at construction, and a new handler is made to match. A
// missing type returns false before anything has changed; a type without a handler throws after
// type has been replaced.
bool ResourceItem::fromXML(const zrplatform::XMLNode& element)
{
    int storedType = 0;
    if (!zrcommon::xmlGetIntAttribute(element, L"type", storedType))
        return false;
    type = storedType;
    m_pHandler = makeHandler(type);
    if (!m_pHandler)
        throw ResourceItemHandlerException(kInvalidHandler);
    return m_pHandler->fromXML(element);
}

bool ResourceItem::initialize()
{
    // An item that was not loaded, or whose chunk is empty, has nothing to decode and counts as
    // success.
    if (!isLoaded() || data.length <= 0)
        return true;
    zrplatform::XMLNode root;
    chunkToRootXML(data, root);
    if (root.isEmpty()) {
        // Written back as stored: rewriting it (a new password rewrites every record) would fail every save.
        m_bOpaque = true;
        return true;
    }
    return fromXML(root);
}

bool ResourceItem::initialize(const zrdb::ZRSQLObject* other)
{
    const auto* item = dynamic_cast<const ResourceItem*>(other);
    if (!item)
        return false;
    // The chunk is copied along with the rest of the item, and the call without arguments then
    // decodes it.
    zrdb::ZRSQLXMLDataItem::initialize(other);
    *this = *item;
    return initialize();
}

int ResourceItem::getUpdateQuery(std::wstring& out, bool store, bool count)
{
    // The chunk must be renewed before the base call, which builds the query. When nothing is
    // stored, or the item is neither new nor changed, data keeps the bytes it has.
    if (store && !m_bOpaque && (getState() == STATE_NEW || getState() == STATE_UPDATE))
        data = encryptChunk(zrcommon::xmlToString(toXML()));
    return zrdb::ZRSQLXMLDataItem::getUpdateQuery(out, store, count);
}

} // namespace dataengine
