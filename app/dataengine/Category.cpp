/*
 * Represents one category row, whose fields travel as an encrypted XML record in the "data"
 * column. Loading fills chunk, and initialize decrypts it and hands the XML to fromUnicodeXML; for
 * storing, getUpdateQuery runs toUnicodeXML and encrypts the result back into chunk. The same
 * reader also takes the elements of the older file format, with looser rules. Beside the name and
 * the masks, a category carries the number of its items per form, which Categories adjusts as
 * items change and can check against expected counts.
 */
#include "dataengine/Category.h"

#include "common/XMLHelpers.h"
#include "common/ZRNumbers.h"
#include "dataengine/Entity.h"
#include "dataengine/OpenDatabase.h"
#include "dataengine/ValueParsing.h"
#include "platform/Format.h"

#include <utility>

namespace dataengine {

using zrcommon::xmlAddAttribute;
using zrcommon::xmlAddIntAttribute;
using zrcommon::xmlGetAttribute;
using zrcommon::xmlGetIntAttribute;
using zrcommon::xmlTakeAttribute;

ZR_IMPLEMENT_DYNCREATE(Category)

Category::Category()
{
    bindColumns();
}

Category::Category(const std::wstring& categoryName, zrcommon::ZRBitMask valueMask, zrcommon::ZRBitMask parentMask,
                   int iconId)
    : icon_id(iconId), value(std::move(valueMask)), parent(std::move(parentMask)), name(categoryName)
{
    bindColumns();
}

// Binds the address of this object's own chunk, so each constructor has to call it; without it the
// record would have no place to be loaded into or written from.
void Category::bindColumns()
{
    addParam(zrdb::ZRSQLParam(L"data", &chunk));
}

// One shared constant stands for "no category". Its empty value also makes it the parent of the
// roots, and lookups return copies of it when nothing is found.
const Category& Category::getEmpty()
{
    static const Category empty;
    return empty;
}

bool Category::initialize()
{
    // A row that was not loaded, or has no record, keeps its present fields and counts as success.
    if (!isLoaded() || chunk.length <= 0)
        return true;
    zrplatform::XMLNode root;
    // The record is read: a write encrypts it anew, and every copy of the category made for the tree and the
    // statistics copied it with the rest.
    chunkToRootXML(std::move(chunk), root);
    return fromUnicodeXML(root);
}

bool Category::initialize(const zrdb::ZRSQLObject* other)
{
    // The cast gives null for a null pointer as well as for an object of another class; both are
    // refused before anything is changed.
    const auto* category = dynamic_cast<const Category*>(other);
    if (!category)
        return false;
    zrdb::ZRSQLXMLDataItem::initialize(other);
    assignTakingLoadedRecord(*this, *category, chunk, category->chunk);
    return initialize();
}

int Category::getUpdateQuery(std::wstring& query, bool store, bool count)
{
    // The record is built only when a new or changed row is really to be stored, and before the
    // base class makes the query, since the "data" parameter is bound to chunk.
    if (store && (getState() == STATE_NEW || getState() == STATE_UPDATE)) {
        zrplatform::XMLNode element;
        toUnicodeXML(element);
        chunk = encryptChunk(zrcommon::xmlToString(element));
    }
    return zrdb::ZRSQLXMLDataItem::getUpdateQuery(query, store, count);
}

void Category::toUnicodeXML(zrplatform::XMLNode& element) const
{
    element = zrplatform::XMLNode::createXMLTopNode(L"category");
    xmlAddAttribute(element, L"name", name);
    xmlAddAttribute(element, L"parent", parent.getMask());
    xmlAddAttribute(element, L"value", value.getMask());
    xmlAddAttribute(element, L"expanded", expanded ? L"1" : L"0");
    xmlAddIntAttribute(element, L"order", order);
    xmlAddIntAttribute(element, L"icon_id", icon_id);
    zrplatform::XMLNode statistics = element.addChild(L"form_statistics");
    for (const auto& [formId, itemCount] : form_statistics) {
        zrplatform::XMLNode entry = statistics.addChild(L"one_form_stat");
        xmlAddIntAttribute(entry, L"entity_id", formId);
        xmlAddIntAttribute(entry, L"count", itemCount);
    }
}

// Name, parent and value are required in both formats. The order may be absent only in the older
// one, and so may form_statistics; icon_id is read only from the current one. Fields are assigned
// as they are read, so after false the object may be partly filled and should be discarded.
bool Category::fromUnicodeXML(const zrplatform::XMLNode& element, RecordFormat format)
{
    const bool older = format == RecordFormat::olderFile;
    std::wstring text;
    // Every caller drops the element after it.
    if (!xmlTakeAttribute(element, L"name", name))
        return false;
    if (!xmlGetAttribute(element, L"parent", text))
        return false;
    parent = zrcommon::ZRBitMask(text);
    if (!xmlGetAttribute(element, L"value", text))
        return false;
    value = zrcommon::ZRBitMask(text);
    if (!older)
        zrcommon::xmlGetBoolAttribute(element, L"expanded", expanded);
    else if (xmlGetAttribute(element, L"expanded", text))
        expanded = zrcommon::ZRNumbers::toInt(text) != 0;
    if ((!older || element.getAttribute(L"order")) && !xmlGetIntAttribute(element, L"order", order))
        return false;
    if (!older)
        xmlGetIntAttribute(element, L"icon_id", icon_id);
    const zrplatform::XMLNode statistics = element.getChildNode(L"form_statistics");
    if (statistics.isEmpty())
        return older;
    const auto readCount = [&](const zrplatform::XMLNode& entry, const wchar_t* attribute, int& count) {
        if (!older)
            return xmlGetIntAttribute(entry, attribute, count);
        return xmlGetAttribute(entry, attribute, text) && tryParseCount(text, count);
    };
    for (const zrplatform::XMLNode& entry : statistics.getChildNodes()) {
        int formId = 0;
        int itemCount = 0;
        if (!readCount(entry, L"entity_id", formId) || !readCount(entry, L"count", itemCount))
            return false;
        // emplace keeps an existing entry, so when a form id occurs twice the first count stands.
        form_statistics.emplace(formId, itemCount);
    }
    return true;
}

// Counts only forms that have items: with {5: 3, 7: 0} the answer is 1. Zero entries do occur, as
// verifyStatistics writes them.
int Category::getFormCount() const
{
    int forms = 0;
    for (const auto& [formId, itemCount] : form_statistics)
        forms += itemCount > 0 ? 1 : 0;
    return forms;
}

void Category::changeFormCount(int formId, bool increment)
{
    const auto entry = form_statistics.find(formId);
    if (increment) {
        if (entry == form_statistics.end())
            form_statistics.emplace(formId, 1);
        else
            ++entry->second;
        return;
    }
    // A loss for a form without an entry is ignored, and a count of 1 is removed rather than set
    // to 0, so counting down does not produce negative numbers.
    if (entry == form_statistics.end())
        return;
    if (entry->second <= 1)
        form_statistics.erase(entry);
    else
        --entry->second;
}

// Compares the counts per form and answers the number of differences, counted before any fix.
// Stored {5: 3, 7: 2} against expected {5: 4} gives 2, and with fix the stored counts become {5:
// 4, 7: 0}. Categories with different masks are not compared and give 0.
int Category::verifyStatistics(const Category& expected, std::wstring* report, bool fix)
{
    if (value != expected.value)
        return 0;
    // Only the stored entries are checked: an entry that only the expected category has is left out.
    int differences = 0;
    for (auto& [formId, storedCount] : form_statistics) {
        const auto wanted = expected.form_statistics.find(formId);
        const Entity* form = findEntityDef(formId);
        const std::wstring formName = form ? form->name : std::wstring();
        if (wanted == expected.form_statistics.end()) {
            if (storedCount == 0)
                continue;
            ++differences;
            if (report)
                *report += zrplatform::formatString(L"Form = %s [ERROR - no matching pair!!!]\n", formName.c_str());
            // Set to zero, not erased: the loop is still standing on this entry, and a zero is
            // passed over by the next check.
            if (fix)
                storedCount = 0;
            continue;
        }
        const bool differ = storedCount != wanted->second;
        differences += differ ? 1 : 0;
        if (report)
            *report += zrplatform::formatString(L"Form = %s, Stored count=%d, Expected = %d", formName.c_str(), storedCount,
                                                wanted->second)
                + (differ ? L" [ERROR]\n" : L"\n");
        if (fix)
            storedCount = wanted->second;
    }
    return differences;
}

// Strictly less, as the sorts require: equal orders count as equivalent and keep their sequence.
// Unnumbered categories, at -1, come before numbered ones.
bool compareCategoryOrder(const Category& first, const Category& second)
{
    return first.getOrder() < second.getOrder();
}

} // namespace dataengine
