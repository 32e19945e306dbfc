#pragma once
// A small stored resource that other records refer to by its id (table t7): an icon of the category tree.
// What its description holds depends on its type and is read and written by the type's handler.
#include "common/ZRByteBuffer.h"
#include "dataengine/ResourceItemHandler.h"
#include "platform/XMLNode.h"
#include "zrdb/ZRSQLXMLDataItem.h"

#include <memory>

namespace dataengine {

class ResourceItem : public zrdb::ZRSQLXMLDataItem {
    ZR_DECLARE_DYNCREATE(ResourceItem)

public:
    enum TypeEnum { TYPE_CREATED = 1, TYPE_SYSTEM_ICON = 2 };

    explicit ResourceItem(int itemType = TYPE_CREATED);
    ResourceItem(const ResourceItem& other);
    ResourceItem& operator=(const ResourceItem& other);
    ~ResourceItem() override = default;

    // ResourceItemHandlerException unless the item is a system icon.
    void setIconId(int iconId);
    // The system icon's id; 0 for an item of another type.
    int getIconId() const;
    resource_handlers::ResourceItemHandler* getHandler() const { return m_pHandler.get(); }
    int getType() const { return type; }

    // ResourceItemHandlerException without a handler.
    zrplatform::XMLNode toXML() const;
    bool fromXML(const zrplatform::XMLNode& element);

    bool initialize(const zrdb::ZRSQLObject* other) override;
    int getUpdateQuery(std::wstring& out, bool store, bool count) override;

protected:
    bool initialize() override;
    std::wstring getTableName() const override { return L"t7"; }

private:
    void bindColumns();
    static std::unique_ptr<resource_handlers::ResourceItemHandler> makeHandler(int itemType);

    zrcommon::ZRByteBuffer data;
    int type;
    std::unique_ptr<resource_handlers::ResourceItemHandler> m_pHandler;
    // A stored item of a type this program has no handler for: its bytes are kept and written as read.
    bool m_bOpaque = false;
};

} // namespace dataengine
