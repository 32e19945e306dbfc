/*
 * Holds one record, a form definition or an item filled in from one, as fields keyed by order id
 * plus dates, category masks and counters. Loading goes from the encrypted chunk through
 * initialize() to XML and fromXML(); saving goes back through toXML() and encryption in
 * getUpdateQuery(). Derived values are kept beside the stored ones: both dates parsed and
 * formatted, and a folded description for sorting. Methods that add, replace or remove form fields
 * drop the folded description, and refreshCaches(true) or initialize(other) builds it anew. New
 * order ids come from two counters, one for form fields and one for user fields.
 */
#include "dataengine/Entity.h"

#include "common/PatternFinders.h"
#include "common/SystemTimes.h"
#include "common/XMLHelpers.h"
#include "common/ZRException.h"
#include "common/ZRFileUtils.h"
#include "common/ZRNumbers.h"
#include "common/crypt/ZRArchive.h"
#include "dataengine/Alarm.h"
#include "dataengine/AppServices.h"
#include "dataengine/ProgramHelpers.h"
#include "dataengine/ValueParsing.h"
#include "platform/Format.h"
#include "platform/WindowStyles.h"
#include "platform/XMLNode.h"

#include <algorithm>
#include <climits>
#include <stdexcept>

namespace dataengine {

using zrcommon::xmlAddAttribute;
using zrcommon::xmlAddIntAttribute;
using zrcommon::xmlGetAttribute;
using zrcommon::xmlGetIntAttribute;
using zrcommon::xmlTakeAttribute;

ZR_IMPLEMENT_DYNCREATE(Entity)

namespace {

// Keeps both readings of a stored date, so that showing or comparing it needs no parsing. The text
// is tied to the mask given here; after the mask setting changes, the caches have to be refreshed.
void refreshDateCache(ValueCache& cache, const std::wstring& stored, const std::wstring& mask)
{
    cache.reset();
    cache.setDate(storedDateToSystemTime(stored));
    cache.setText(storedDateToText(stored, mask));
}

// Counters and tab orders stop at the largest int rather than overflow.
int oneMore(int value)
{
    return value == INT_MAX ? INT_MAX : value + 1;
}

// Relies on the map being sorted by order id, so that its last entry has the highest. Ids 0, 1 and
// 7 with a counter of 3 give 8; with a counter of 12 the result stays 12, so ids of removed fields
// are not handed out again.
int nextAbove(const Entity::FieldMap& fields, int counter)
{
    if (fields.empty())
        return counter;
    return std::max(counter, oneMore(fields.rbegin()->first));
}

} // namespace

Entity::Entity(const std::wstring& entityName) : name(entityName)
{
    bindColumns();
}

// What is registered is the address of this object's own chunk, so each object has to bind for
// itself.
void Entity::bindColumns()
{
    addParam(zrdb::ZRSQLParam(L"data", &chunk));
}

const Entity& Entity::getEmptyEntity()
{
    static const Entity empty;
    return empty;
}

std::wstring Entity::getTableName() const
{
    return L"t4";
}

// An object that is not loaded, or has no bytes, keeps its values and counts as a success. False
// means that the decrypted XML lacked a required attribute or held a field that could not be read.
bool Entity::initialize()
{
    if (!isLoaded() || chunk.length <= 0)
        return true;
    zrplatform::XMLNode root;
    // The record is read: a write encrypts it anew, so the loaded bytes go as soon as they are decrypted.
    chunkToRootXML(std::move(chunk), root);
    return fromXML(root);
}

// Null or an object of another class gives false and leaves this one untouched. Otherwise the base
// part is taken first, then the entity's own data with the chunk, and initialize() decodes
// whatever record came along.
bool Entity::initialize(const zrdb::ZRSQLObject* other)
{
    const Entity* entity = dynamic_cast<const Entity*>(other);
    if (!entity)
        return false;
    zrdb::ZRSQLXMLDataItem::initialize(other);
    assignTakingLoadedRecord(*this, *entity, chunk, entity->chunk);
    const bool initialized = initialize();
    // Made anew for every copy filed: the other's may predate a change written straight into its fields.
    refreshFoldedDescription();
    return initialized;
}

// The chunk has to be filled before the base class builds the query, because the bound "data"
// column points to it. Records in other states are not encrypted again.
int Entity::getUpdateQuery(std::wstring& out, bool store, bool count)
{
    if (store && (getState() == STATE_NEW || getState() == STATE_UPDATE)) {
        zrplatform::XMLNode element;
        toXML(element);
        chunk = encryptChunk(zrcommon::xmlToString(element));
    }
    return zrdb::ZRSQLXMLDataItem::getUpdateQuery(out, store, count);
}

// Reads the XML text of an older file's record. Both failures are thrown, since there is no return
// value to report them by.
void Entity::serializeArchive(zrcrypt::ZRArchive& archive)
{
    std::wstring text;
    archive >> text;
    const std::optional<zrplatform::XMLNode> root = parseOlderRecord(text);
    if (!root)
        throw zrcommon::ZRException(L"Failed to parse field xml\n");
    if (!fromXML(*root, RecordFormat::olderFile))
        throw zrcommon::ZRException(L"Failed to parse field from xml\n");
}

// ---- Fields

const Field& Entity::getFieldByOrderId(const int& orderId) const
{
    // A miss gives the shared Field::getEmptyField(), so a caller can tell it from a real but
    // blank field by its address, as keepMaxIntegerValues() does.
    const auto found = fields.find(orderId);
    return found == fields.end() ? Field::getEmptyField() : found->second;
}

// The result is not null: a miss gives a blank static field. That is a different object from
// Field::getEmptyField(), so comparing with that address does not reveal the miss. If two fields
// share a tab order, the first in the map's order is returned.
const Field* Entity::getFieldByTabOrder(const int& tabOrder) const
{
    static const Field notFound;
    for (const auto& [orderId, field] : fields)
        if (field.taborder() == tabOrder)
            return &field;
    return &notFound;
}

// The field gets the counter's value before it is raised: with maxorderid 7 it becomes field 7 and
// the counter 8. The returned field is a copy, so later changes to it need updateField() to reach
// the form.
Field Entity::addField(const std::wstring& fieldName, const int& valueType, const int& representation, int fieldStyle,
                       const RECT& rect, bool userField)
{
    int& counter = userField ? userfield_maxorderid : maxorderid;
    Field field(counter, fieldName, valueType, representation, fieldStyle, rect);
    if (field.getWindowStyle() & zrplatform::WS_TABSTOP) {
        // Starting at -1 makes the first tab order 0 when the existing fields have none above -1.
        // With a highest of 4 the new field gets 5.
        int highest = -1;
        for (const auto& [orderId, existing] : fields)
            highest = std::max(highest, existing.taborder());
        field.setTabOrder(fields.empty() ? 0 : oneMore(highest));
    }
    (userField ? userfields : fields).emplace(counter, field);
    counter = oneMore(counter);
    m_FoldedDescription.reset();
    return field;
}

// Fields are matched by order id alone. The counter is not lowered, so addField() does not give a
// removed id to another field.
void Entity::removeFields(std::vector<Field> toRemove)
{
    // All checked before any goes: a half-done removal would leave a form that is neither the old nor the new.
    for (const Field& field : toRemove)
        if (!fields.count(field.orderid()))
            throw std::out_of_range("Entity::removeFields: no field with that order id");
    for (const Field& field : toRemove)
        fields.erase(field.orderid());
    m_FoldedDescription.reset();
}

// An unknown order id is passed over without an error, whereas setFields() and removeFields()
// throw.
void Entity::updateField(const Field& field)
{
    const auto found = fields.find(field.orderid());
    if (found != fields.end())
        found->second = field;
    m_FoldedDescription.reset();
}

// Overwrites the listed fields and keeps the rest: passing fields 2 and 5 of a form with ten
// changes just those two. It cannot add a field.
void Entity::setFields(const FieldMap& newFields)
{
    // All checked before any is assigned: a half-done change would leave a form that is neither the old nor the new.
    for (const auto& [orderId, field] : newFields)
        if (!fields.count(orderId))
            throw zrcommon::ZRException(L"Entity::setFields: list of fields is invalid!");
    for (const auto& [orderId, field] : newFields)
        fields[orderId] = field;
    m_FoldedDescription.reset();
}

// Replaces the whole map, unlike setFields(). The folded description can stay, since it is made
// from the form's fields.
void Entity::setUserFields(const FieldMap& newUserFields)
{
    userfields = newUserFields;
}

// Takes the form's fields with their values. The id, dates, cats_mask and user fields remain this
// object's own.
void Entity::takeDefinition(const Entity& definition)
{
    fields = definition.fields;
    maxorderid = definition.maxorderid;
    defid = definition.defid;
    name = definition.name;
    default_cats_mask = definition.default_cats_mask;
    m_FoldedDescription.reset();
    // These are copies of the old fields; getFieldList() fills the list again.
    m_FieldList.clear();
    // The row changed as a whole: a save writes it again.
    setState(getState());
}

// The list is rebuilt in a member on each call, which voids iterators from an earlier call. Two
// threads must not call it on one object at the same time.
const std::vector<Field>& Entity::getFieldList()
{
    m_FieldList.clear();
    for (const auto& [orderId, field] : fields)
        m_FieldList.push_back(field);
    return m_FieldList;
}

int Entity::countUserFieldsOfType(int valueType) const
{
    return static_cast<int>(std::count_if(userfields.begin(), userfields.end(),
                                          [&](const auto& entry) { return entry.second.type() == valueType; }));
}

// ---- Dates and categories

void Entity::setCreationDate(const SYSTEMTIME& date)
{
    creationdate = systemTimeToStoredDate(date);
    // Filled from the stored text and not from the argument, so the cache holds what a later load
    // would read back.
    refreshDateCache(m_CreationCache, creationdate, getProperties()->getDateTimeMask());
}

void Entity::setModificationDate(const SYSTEMTIME& date)
{
    modificationdate = systemTimeToStoredDate(date);
    refreshDateCache(m_ModificationCache, modificationdate, getProperties()->getDateTimeMask());
}

SYSTEMTIME Entity::getCreationDate() const
{
    return m_CreationCache.hasDate() ? m_CreationCache.getDate() : storedDateToSystemTime(creationdate);
}

SYSTEMTIME Entity::getModificationDate() const
{
    return m_ModificationCache.hasDate() ? m_ModificationCache.getDate() : storedDateToSystemTime(modificationdate);
}

std::wstring Entity::getCreationDateText(const std::wstring& mask) const
{
    // The mask serves the uncached case; a cached text keeps the mask it was last refreshed with.
    return m_CreationCache.hasText() ? m_CreationCache.getText() : storedDateToText(creationdate, mask);
}

std::wstring Entity::getModificationDateText(const std::wstring& mask) const
{
    return m_ModificationCache.hasText() ? m_ModificationCache.getText() : storedDateToText(modificationdate, mask);
}

void Entity::refreshDateCaches()
{
    // The mask is formatted anew on each call: once for both dates of every item loaded.
    const std::wstring mask = getProperties()->getDateTimeMask();
    refreshDateCache(m_CreationCache, creationdate, mask);
    refreshDateCache(m_ModificationCache, modificationdate, mask);
}

// A value changed straight in a field does not reach the folded description until it is rebuilt,
// here with true or by initialize(other). False renews the dates alone, which is enough after a
// change of the date mask.
void Entity::refreshCaches(bool withFields)
{
    refreshDateCaches();
    if (!withFields)
        return;
    for (auto& [orderId, field] : fields)
        field.updateSearchCache();
    refreshFoldedDescription();
}

void Entity::addCategories(const zrcommon::ZRBitMask& mask)
{
    cats_mask |= mask;
}

void Entity::removeCategories(const zrcommon::ZRBitMask& mask)
{
    cats_mask = cats_mask.difference(mask, false);
}

// ---- Comparison and search

bool Entity::operator==(const Entity& other) const
{
    // Compares content: the id, both dates and the derived caches are left out, so two copies that
    // differ just in these are equal. keepMaxIntegerValues() uses this to recognise an empty
    // record.
    return fields == other.fields && userfields == other.userfields && defid == other.defid
        && name == other.name && maxorderid == other.maxorderid && cats_mask == other.cats_mask
        && default_cats_mask == other.default_cats_mask;
}

bool Entity::matches(const SearchData& criteria, bool includeUncategorised, Field::EntryMatches* entries) const
{
    // An item without categories gets in if the setting includes such items or if the search names
    // no category either; otherwise the criteria decide.
    const bool inCategory = (includeUncategorised && cats_mask.none())
        || (cats_mask.none() && criteria.cats_mask.none()) || criteria.matchesCategories(cats_mask);
    if (!inCategory)
        return false;
    // The search stops at the first field that matches, so fields after it are not asked and add
    // nothing to entries. An item without fields does not match.
    return std::any_of(fields.begin(), fields.end(),
                       [&](const auto& entry) { return entry.second.matches(criteria, entries); });
}

// ---- Operations for items

std::wstring Entity::getDescription(size_t maxCharacters) const
{
    std::wstring description;
    getDescription(description, maxCharacters);
    return description;
}

void Entity::getDescription(std::wstring& description, size_t maxCharacters) const
{
    // Built in place: the sort of a list by its descriptions makes one per item.
    description.clear();
    for (const auto& [orderId, field] : fields) {
        if (description.size() >= maxCharacters)
            break;
        if (!(field.style() & STYLE_DESCRIPTION))
            continue;
        if (!description.empty())
            description += L' ';
        // The joining space counts towards the limit: with a limit of 10 and 9 characters so far,
        // the space makes 10 and the field gets 0. std::min keeps the unsigned subtraction from
        // wrapping.
        field.appendDisplayText(description, maxCharacters - std::min(maxCharacters, description.size()));
    }
    replaceLineBreaks(description, 0);
    // Applied to the finished text, after the line breaks have been replaced.
    if (description.size() > maxCharacters)
        description.resize(maxCharacters);
}

void Entity::refreshFoldedDescription()
{
    // A longer description is folded when it is sorted: a huge description is not held twice, nor built whole
    // for every item that shows it (a combo box's value is short, the entry it shows need not be).
    constexpr size_t kKeptBytes = 256;
    // Dropped first, so that a description over the limit leaves no value at all, and not an
    // outdated one.
    m_FoldedDescription.reset();
    // Every character folds to a byte or more, and a line break of two shows as one: a description cut at
    // twice the limit is still too long where the whole one is, and is the whole one where it is not.
    constexpr size_t kBuiltCharacters = 2 * (kKeptBytes + 1);
    // The limit works out at 2 * 257 = 514 characters. If they were all two-character line breaks,
    // 257 would remain, which fold to at least 257 bytes and so still exceed 256.
    std::wstring description;
    getDescription(description, kBuiltCharacters);
    Field::SortKey key;
    key.foldText(description);
    if (key.foldedText.size() <= kKeptBytes)
        m_FoldedDescription = std::move(key.foldedText);
}

std::list<zrcommon::TextSegment> Entity::getTextSegments(size_t maxCharacters) const
{
    std::list<zrcommon::TextSegment> segments;
    // A plain segment, so that links at the edges of neighbouring fields stay apart.
    const std::list<zrcommon::TextSegment> blank{zrcommon::TextSegment{L" ", false}};
    for (const auto& [orderId, field] : fields) {
        if (maxCharacters == 0)
            break;
        if (!(field.style() & STYLE_DESCRIPTION))
            continue;
        std::list<zrcommon::TextSegment> own = field.getTextSegments(maxCharacters);
        if (own.empty())
            continue;
        // Relies on the field keeping within the limit it was given, as the unsigned count would
        // wrap otherwise. A limit of 20 less segments of 8 and 5 leaves 7. This has to come before
        // splice(), which empties the list.
        for (const zrcommon::TextSegment& segment : own)
            maxCharacters -= segment.text.size();
        segments.splice(segments.end(), own);
        appendSegments(segments, blank, maxCharacters);
    }
    return segments;
}

// Appends without clearing, so links of several items can be gathered in one list; getImageIds()
// clears its list first. A link found twice is listed twice.
void Entity::collectLinks(std::list<std::wstring>& out, int kinds, bool descriptionOnly) const
{
    for (const auto& [orderId, field] : fields) {
        if (descriptionOnly && !(field.style() & STYLE_DESCRIPTION))
            continue;
        std::list<zrcommon::TextSegment> segments;
        if (!zrcommon::splitLinks(field.getValue(), segments, kinds))
            continue;
        for (const zrcommon::TextSegment& segment : segments)
            if (segment.isLink)
                out.push_back(segment.text);
    }
}

std::wstring Entity::toHtml() const
{
    std::wstring html;
    for (const auto& [orderId, field] : fields) {
        const std::wstring fragment = field.toHtml();
        // The fragment is inserted as it stands, so any escaping has to be done by
        // Field::toHtml().
        if (!fragment.empty())
            html += L"<p style=\"font-family:tahoma,arial;font-size:8pt;margin-top:0px;margin-bottom:2px\">" + fragment + L"</p>";
    }
    return html;
}

void Entity::getImageIds(std::list<int>& out) const
{
    out.clear();
    for (const auto& [orderId, field] : fields) {
        int pictureId = 0;
        // An image field stores its picture's id as text; an empty or unreadable value is skipped.
        // An id used by two fields is listed twice.
        if (field.type() == TYPE_IMAGE && tryParseInt(field.getValue(), pictureId))
            out.push_back(pictureId);
    }
}

bool Entity::fieldIsEmpty(const int& orderId) const
{
    // With maxorderid 8, 7 is the highest id accepted. A larger one is treated as a caller's
    // mistake and not as an empty field.
    if (orderId >= maxorderid)
        throw zrcommon::ZRException(L"Entity::fieldIsEmpty: order identifier is bigger than max order id");
    // A field the item lacks holds nothing.
    const auto found = fields.find(orderId);
    return found == fields.end() || found->second.getValue().empty();
}

// A free name comes back unchanged. Otherwise the name is numbered from 1 until it is free: if
// "scan7" and "scan1" are taken, "scan7" becomes "scan2".
std::wstring Entity::makeUniqueUserFieldName(const std::wstring& candidateName) const
{
    if (userfields.empty() || candidateName.empty())
        return candidateName;
    const auto taken = [&](const std::wstring& candidate) {
        return std::any_of(userfields.begin(), userfields.end(),
                           [&](const auto& entry) { return entry.second.name() == candidate; });
    };
    const std::wstring title = zrcommon::getFileTitleOfPath(candidateName);
    const bool hasExtension = title != candidateName;
    std::wstring base = hasExtension ? title : candidateName;
    const std::wstring extension = hasExtension ? getFileExtension(candidateName) : std::wstring();
    // Trailing digits go first, so that numbers do not pile up as in "scan71". A name of digits
    // alone leaves an empty base: a taken "2024" becomes "1" if that is free.
    while (!base.empty() && zrcommon::ZRNumbers::isDigit(base.back()))
        base.pop_back();
    std::wstring candidate = candidateName;
    for (int i = 1; taken(candidate); ++i)
        candidate = base + zrplatform::formatString(L"%d", i) + extension;
    return candidate;
}

// Called for one item after another, it gathers the highest values that initializeNew() counts on
// from. Fields are paired by order id, which means something only within one form, hence the defid
// test.
void Entity::keepMaxIntegerValues(const Entity& item)
{
    if (item == getEmptyEntity() || item.fields.empty() || item.defid != defid)
        return;
    for (auto& [orderId, field] : fields) {
        const Field& counterpart = item.getFieldByOrderId(orderId);
        if (&counterpart != &Field::getEmptyField())
            field.keepMaxIntegerValue(&counterpart);
    }
}

std::optional<std::uint64_t> Entity::getAlarmDueTicks() const
{
    std::optional<std::uint64_t> first;
    for (const auto& [orderId, field] : fields) {
        if (field.type() != TYPE_ALARM)
            continue;
        const std::wstring value = field.getValue();
        // An empty value is the reset alarm, which is off: nothing to read.
        const std::optional<std::uint64_t> due = value.empty() ? std::nullopt : Alarm(value).getDueTicks();
        // The earliest alarm wins: 500 and then 300 ticks give 300. Alarms without a due time are
        // passed over, and if none has one the result is empty.
        if (due && (!first || *due < *first))
            first = due;
    }
    return first;
}

// Expects highestValues to belong to the same form as the object, because the fields are matched
// by order id. A definition gets its dates and nothing else.
void Entity::initializeNew(Entity& object, bool definition, const Entity& highestValues)
{
    const SYSTEMTIME now = zrcommon::getCurrentTime();
    object.setCreationDate(now);
    object.setModificationDate(now);
    if (definition)
        return;
    const AppSettings& settings = getSettings();
    // The changes are made on a copy and handed back through setFields(), which also drops the
    // folded description.
    FieldMap copies = object.fields;
    for (auto& [orderId, field] : copies) {
        if (!(field.style() & STYLE_INITIALIZE))
            continue;
        // A date is filled in just where the field is still empty, so a default from the form
        // survives. The integer branch does not look at this and overwrites.
        const bool initialiseDate = field.value.empty() && settings.init_date_fields && field.rep() != REP_COMBOBOX;
        if (field.type() == TYPE_INTEGER && settings.init_integer_fields) {
            int highest = 0;
            // A highest value of 41 gives 42. Where no count can be read, as when the form has no
            // items yet, numbering starts at 1.
            const bool counted = tryParseCount(highestValues.getFieldByOrderId(orderId).getValue(), highest);
            field.setValue(counted ? zrplatform::formatString(L"%d", oneMore(highest)) : L"1", false);
        } else if (field.type() == TYPE_DATE && initialiseDate) {
            field.setValue(getCurrentDateText(), true);
        } else if (field.type() == TYPE_DATETIME && initialiseDate) {
            field.setValue(getCurrentDateText() + L" " + getCurrentTimeText(), true);
        }
    }
    object.setFields(copies);
}

// ---- Stored forms

void Entity::keepCountersAboveOrderIds()
{
    // A record with a field 7 but a maxorderid of 5 leaves here with 8. Without this, addField()
    // could pick an id already in use.
    maxorderid = nextAbove(fields, maxorderid);
    userfield_maxorderid = nextAbove(userfields, userfield_maxorderid);
}

// The attribute names have to match those fromXML() asks for, because it rejects a record that
// lacks one. User fields and their counter are not written.
void Entity::toXML(zrplatform::XMLNode& element) const
{
    element = zrplatform::XMLNode::createXMLTopNode(L"entity");
    xmlAddAttribute(element, L"name", name);
    xmlAddIntAttribute(element, L"id", id);
    xmlAddIntAttribute(element, L"defid", defid);
    xmlAddIntAttribute(element, L"maxorderid", maxorderid);
    xmlAddAttribute(element, L"creationdate", creationdate);
    xmlAddAttribute(element, L"modificationdate", modificationdate);
    xmlAddAttribute(element, L"cats_mask", cats_mask.getMask());
    xmlAddAttribute(element, L"default_cats_mask", default_cats_mask.getMask());
    for (const auto& [orderId, field] : fields) {
        zrplatform::XMLNode child = element.addChild(L"field");
        field.toXML(child, false);
    }
}

bool Entity::fromXML(const zrplatform::XMLNode& element, RecordFormat format)
{
    // Every caller drops the element after it, as the fields below are read.
    if (!xmlTakeAttribute(element, L"name", name) || !xmlGetIntAttribute(element, L"id", id)
        || !xmlGetIntAttribute(element, L"defid", defid) || !xmlGetIntAttribute(element, L"maxorderid", maxorderid)
        || !xmlGetAttribute(element, L"creationdate", creationdate)
        || !xmlGetAttribute(element, L"modificationdate", modificationdate))
        return false;
    std::wstring mask;
    // The masks are required from file versions 2.0 and 2.1 on. For an earlier file each mask
    // keeps its present value and its absence is no failure.
    if (getFileHeader().isFileVersionAtLeast(2, 0)) {
        if (!xmlGetAttribute(element, L"cats_mask", mask))
            return false;
        cats_mask = zrcommon::ZRBitMask(mask);
    }
    if (getFileHeader().isFileVersionAtLeast(2, 1)) {
        if (!xmlGetAttribute(element, L"default_cats_mask", mask))
            return false;
        default_cats_mask = zrcommon::ZRBitMask(mask);
    }
    // Dropped before the fields are read, so that it is gone even if reading them fails halfway.
    m_FoldedDescription.reset();
    if (!readFields(element, L"field", false, format, fields, Field::ElementAfterReading::discarded))
        return false;
    keepCountersAboveOrderIds();
    // Only the database's own forms build their date caches here: the older file's are read to be converted.
    if (format == RecordFormat::database)
        refreshDateCaches();
    return true;
}

// Stops at the first child that cannot be read and returns false. The fields before it still go
// into the map, so after a failure the entity is partly filled and not fit for use.
bool Entity::readFields(const zrplatform::XMLNode& parent, const wchar_t* childName, bool itemForm,
                        RecordFormat format, FieldMap& into, Field::ElementAfterReading after)
{
    const std::vector<zrplatform::XMLNode> children = parent.getChildNodes(childName);
    FieldMap::Entries read;
    read.reserve(children.size());
    bool readAll = true;
    for (const zrplatform::XMLNode& child : children) {
        Field field;
        readAll = field.fromXML(child, itemForm, format, after);
        if (!readAll)
            break;
        // Taken out before the field is moved from, so the key does not depend on a moved-from
        // object.
        const int orderId = field.orderid();
        read.emplace_back(orderId, std::move(field));
    }
    into.insert(std::move(read));
    return readAll;
}

std::wstring getFileExtension(const std::wstring& path)
{
    return zrcommon::ZRFileUtils::splitPath(4, path);
}

} // namespace dataengine
