/*
 * Reads and writes items and brings them in line with their form definition. fromXML reads the
 * attributes and both field lists, then followDefinition merges in the current definition through
 * updateFromDefinition. When the definition is missing, the item's document goes into
 * m_OrphanDocument instead; a non-empty document there is what marks an orphan, and getUpdateQuery
 * then writes that document rather than the fields. Form definitions must therefore be available
 * before the items that refer to them are read.
 */
#include "dataengine/UserEntity.h"

#include "common/XMLHelpers.h"
#include "common/ZRException.h"
#include "common/ZRLog.h"
#include "dataengine/ConversionFormat.h"
#include "dataengine/OpenDatabase.h"
#include "dataengine/Properties.h"
#include "dataengine/ValueConversion.h"

#include <optional>

namespace dataengine {

using zrcommon::xmlAddAttribute;
using zrcommon::xmlAddIntAttribute;
using zrcommon::xmlGetAttribute;
using zrcommon::xmlGetIntAttribute;

ZR_IMPLEMENT_DYNCREATE(UserEntity)

namespace {

constexpr int LOG_WARNING = 10003;

ConversionFormat conversionFormatOfDatabase()
{
    // Holding the shared pointer keeps these properties alive while the masks are read from them.
    const std::shared_ptr<const Properties> properties = getProperties();
    return ConversionFormat(properties->getDateMask(), properties->getDateTimeMask(), properties->getDecimalPoint(), L' ');
}

} // namespace

UserEntity::UserEntity(const std::wstring& entityName) : Entity(entityName)
{
}

const UserEntity& UserEntity::getEmptyUserEntity()
{
    // Built on the first call and shared by all callers, so the returned reference stays valid
    // after the call.
    static const UserEntity empty;
    return empty;
}

std::wstring UserEntity::getTableName() const
{
    return L"t1";
}

bool UserEntity::initialize(const zrdb::ZRSQLObject* other)
{
    // Taken first: a row that is read (below) files its own document when its form is missing.
    const auto* item = dynamic_cast<const UserEntity*>(other);
    // A source that is null or not an item clears the document, so an object that is filled again
    // does not stay an orphan.
    m_OrphanDocument = item ? item->m_OrphanDocument : zrplatform::XMLNode();
    return Entity::initialize(other);
}

int UserEntity::getUpdateQuery(std::wstring& out, bool store, bool count)
{
    if (isOrphaned()) {
        // Written only when the whole database is written again (a new password): the document as read.
        if (store && (getState() == STATE_NEW || getState() == STATE_UPDATE))
            chunk = encryptChunk(zrcommon::xmlToString(m_OrphanDocument));
        // Goes past Entity::getUpdateQuery, so that the chunk set above from the kept document is
        // what this call finds.
        return zrdb::ZRSQLXMLDataItem::getUpdateQuery(out, store, count);
    }
    return Entity::getUpdateQuery(out, store, count);
}

void UserEntity::toXML(zrplatform::XMLNode& element) const
{
    // The caller's node is replaced, not added to.
    element = zrplatform::XMLNode::createXMLTopNode(L"entity");
    xmlAddIntAttribute(element, L"id", id);
    xmlAddIntAttribute(element, L"defid", defid);
    xmlAddIntAttribute(element, L"userfield_maxorderid", userfield_maxorderid);
    xmlAddAttribute(element, L"creationdate", creationdate);
    xmlAddAttribute(element, L"modificationdate", modificationdate);
    xmlAddAttribute(element, L"cats_mask", cats_mask.getMask());
    // Form fields are direct children, while user fields get an element of their own. The flag
    // given to Field::toXML, true for form fields and false for user fields, matches the one
    // fromXML gives to readFields.
    for (const auto& [orderId, field] : fields) {
        zrplatform::XMLNode child = element.addChild(L"field");
        field.toXML(child, true);
    }
    zrplatform::XMLNode userFields = element.addChild(L"userfields");
    for (const auto& [orderId, field] : userfields) {
        zrplatform::XMLNode child = userFields.addChild(L"userfield");
        field.toXML(child, false);
    }
}

bool UserEntity::fromXML(const zrplatform::XMLNode& element, RecordFormat format)
{
    // Attributes found before a missing one are already assigned when this returns false, so a
    // failed read leaves the item partly filled.
    if (!xmlGetIntAttribute(element, L"defid", defid) || !xmlGetIntAttribute(element, L"id", id)
        || !xmlGetAttribute(element, L"creationdate", creationdate)
        || !xmlGetAttribute(element, L"modificationdate", modificationdate))
        return false;
    // Files before version 2.0 may lack the mask; the item then keeps the one it has.
    if (getFileHeader().isFileVersionAtLeast(2, 0)) {
        std::wstring mask;
        if (!xmlGetAttribute(element, L"cats_mask", mask))
            return false;
        cats_mask = zrcommon::ZRBitMask(mask);
    }
    const bool hasCounter = xmlGetIntAttribute(element, L"userfield_maxorderid", userfield_maxorderid);
    // An item of a missing form keeps its element as stored; the older file's is written anew from its fields.
    const auto after = format == RecordFormat::database && !hasDefinition() ? Field::ElementAfterReading::kept
                                                                            : Field::ElementAfterReading::discarded;
    if (!readFields(element, L"field", true, format, fields, after))
        return false;
    const zrplatform::XMLNode userFields = element.getChildNode(L"userfields");
    if (!userFields.isEmpty() && !readFields(userFields, L"userfield", false, format, userfields, after))
        return false;
    // A missing counter is accepted only for an item without user fields.
    if (!hasCounter && !userfields.empty())
        return false;
    if (format == RecordFormat::olderFile) {
        // An older-format item of a missing form goes into the new file as it was read.
        if (!followDefinition(L"older-format item"))
            toXML(m_OrphanDocument);
    } else if (!followDefinition(L"item")) {
        m_OrphanDocument = element;
    }
    return true;
}

bool UserEntity::followDefinition(const wchar_t* documentKind)
{
    // Done before the form is looked up, so that orphans get valid counters too.
    keepCountersAboveOrderIds();
    if (!hasDefinition()) {
        ZRLogPrint(LOG_WARNING, "The %ls %d refers to the form definition %d, which does not exist; it is kept unchanged and not listed.",
                   documentKind, id, defid);
        // updateFromDefinition ends with this same refresh; an orphan never gets there, so it is
        // done here.
        refreshDateCaches();
        return false;
    }
    // hasDefinition has just shown that the pointer is not null. The values are kept as read, even
    // where a field's type differs.
    updateFromDefinition(*findEntityDef(defid), true);
    return true;
}

bool UserEntity::hasDefinition() const
{
    // A non-null answer is not enough: its id must match as well, and -1 never counts as an
    // existing form.
    const Entity* definition = findEntityDef(defid);
    return definition && definition->defid == defid && defid != -1;
}

void UserEntity::updateFromDefinition(const Entity& definition, bool keepValues)
{
    // Checked before anything is moved, so the item is unchanged when this throws.
    if (definition.defid != defid)
        throw zrcommon::ZRException(L"Updating user entity failed. Definition identifiers do not match.");
    // The old fields are set aside because takeDefinition puts the definition's fields in their
    // place. The loop below brings values back by order id; a value whose order id the definition
    // no longer has is dropped with this map.
    FieldMap previous = std::move(fields);
    takeDefinition(definition);

    // Made only for a value to convert: it asks the system locale, which costs more than reading an item.
    std::optional<ConversionFormat> format;
    for (auto& [orderId, field] : fields) {
        const auto old = previous.find(orderId);
        if (old == previous.end())
            continue;
        // The stored text goes over unchanged unless its value type changed; only then is it converted.
        if (keepValues || field.rep() == REP_COMBOBOX || field.type() == old->second.type()) {
            // A combobox value is the id of the chosen ValueCollection entry, such as "3", and
            // convertValues leaves those ids alone, so a type change does not touch it. The
            // assignment bypasses setValue, so the search cache is refreshed by hand.
            field.value = std::move(old->second.value);
            field.updateSearchCache();
        } else {
            const Field& stored = old->second;
            if (!format)
                format = conversionFormatOfDatabase();
            field.setValue(convertValue(stored.getValue(), stored.type(), field.type(), field.style(), *format), true);
        }
    }
    refreshDateCaches();
}

} // namespace dataengine
