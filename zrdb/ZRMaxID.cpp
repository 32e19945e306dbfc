/*
 * Keeps a name and its next id as XML in an encrypted chunk. getUpdateQuery() writes the chunk
 * just before the query is formed, and initialize() reads it back once the row is loaded. Handing
 * out an id marks the counter as changed, so that the next store writes it.
 */
#include "zrdb/ZRMaxID.h"

#include "common/XMLHelpers.h"

namespace zrdb {

ZR_IMPLEMENT_DYNCREATE(ZRMaxID)

ZRMaxID::ZRMaxID()
{
    // Name and counter have no columns of their own; they travel inside this chunk.
    addParam(ZRSQLParam(L"data", &data));
}

ZRMaxID::ZRMaxID(const std::wstring& objectName) : ZRMaxID()
{
    name = objectName;
}

unsigned int ZRMaxID::getNextID()
{
    // A new counter hands out 1 and then holds 2, the value that gets stored.
    const unsigned int id = counter++;
    setUpdated();
    return id;
}

std::wstring ZRMaxID::getTableName() const
{
    return tableName;
}

zrplatform::XMLNode ZRMaxID::toUnicodeXML() const
{
    zrplatform::XMLNode element = zrplatform::XMLNode::createXMLTopNode(L"zrdb_maxid");
    zrcommon::xmlAddAttribute(element, L"name", name);
    zrcommon::xmlAddIntAttribute(element, L"unique_id", static_cast<int>(counter));
    return element;
}

bool ZRMaxID::fromUnicodeXML(const zrplatform::XMLNode& element)
{
    std::wstring value;
    if (!zrcommon::xmlGetAttribute(element, L"name", value))
        return false;
    name = value;
    int next = 0;
    if (!zrcommon::xmlGetIntAttribute(element, L"unique_id", next))
        return false;
    counter = static_cast<unsigned int>(next);
    return true;
}

bool ZRMaxID::initialize()
{
    // In other states, or without bytes, the name and counter stay as they are and the call
    // succeeds.
    if (getState() != STATE_OK_LOADED || data.length == 0)
        return true;
    zrplatform::XMLNode element;
    chunkToRootXML(data, element);
    return fromUnicodeXML(element);
}

bool ZRMaxID::initialize(const ZRSQLObject* other)
{
    const auto* source = dynamic_cast<const ZRMaxID*>(other);
    if (!source)
        return false;
    // Copies the state that the closing initialize() tests: for a loaded source the chunk is
    // decoded and replaces the name and counter copied below.
    ZRSQLObject::initialize(other);
    counter = source->counter;
    name = source->name;
    data.assign(source->data);
    return initialize();
}

int ZRMaxID::getUpdateQuery(std::wstring& out, bool store, bool count)
{
    if (store && (getState() == STATE_NEW || getState() == STATE_UPDATE))
        data = encryptChunk(zrcommon::xmlToString(toUnicodeXML()));
    return ZRSQLXMLDataItem::getUpdateQuery(out, store, count);
}

} // namespace zrdb
