#pragma once
// An item: one filled-in form. It takes its fields, name and layout from its form definition, holds the
// user's values in them, may carry fields of its own (user fields), and is stored in table t1.
#include "dataengine/Entity.h"
#include "platform/XMLNode.h"

#include <string>

namespace dataengine {

class UserEntity : public Entity {
    ZR_DECLARE_DYNCREATE(UserEntity)

public:
    explicit UserEntity(const std::wstring& entityName = std::wstring());

    // The "not found" answer of the item lookups.
    static const UserEntity& getEmptyUserEntity();

    using Entity::initialize;
    // A copy of an item of a missing form keeps the document it is written back from.
    bool initialize(const zrdb::ZRSQLObject* other) override;
    int getUpdateQuery(std::wstring& out, bool store, bool count) override;

    void toXML(zrplatform::XMLNode& element) const override;
    bool fromXML(const zrplatform::XMLNode& element, RecordFormat format = RecordFormat::database) override;

    // Follows the definition: its name, layout and fields; the item keeps its ids, dates, categories and
    // user fields. keepValues takes the stored values over as they are; otherwise a value whose field
    // changed its value type is converted. ZRException when the definition is another form's.
    void updateFromDefinition(const Entity& definition, bool keepValues);

    // An item whose form no longer exists: kept as it was read, hidden from lists, and written back, when
    // it must be (a new password), from the document it was read from.
    bool isOrphaned() const { return !m_OrphanDocument.isEmpty(); }

protected:
    std::wstring getTableName() const override;

private:
    // Steps shared by both readers once the fields are read.
    bool followDefinition(const wchar_t* documentKind);
    bool hasDefinition() const;

    zrplatform::XMLNode m_OrphanDocument;
};

} // namespace dataengine
