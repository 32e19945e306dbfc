#include "dataengine/Field.h"

#include <cstring>

#include "common/UTF8Conversion.h"
#include "common/DateTimeMasks.h"
#include "common/SystemTimes.h"
#include "common/PatternFinders.h"
#include "common/XMLHelpers.h"
#include "common/ZRNumbers.h"
#include "dataengine/Alarm.h"
#include "dataengine/FileFieldValue.h"
#include "dataengine/ProgramHelpers.h"
#include "dataengine/ValidationException.h"
#include "dataengine/ValueConversion.h"
#include "dataengine/ValueParsing.h"
#include "platform/Format.h"
#include "platform/Text.h"

#include <algorithm>
#include <optional>
#include <type_traits>
#include <utility>

namespace dataengine {

using zrcommon::xmlAddAttribute;
using zrcommon::xmlAddIntAttribute;
using zrcommon::xmlGetAttribute;
using zrcommon::xmlGetIntAttribute;
using zrcommon::xmlTakeAttribute;

namespace {

std::wstring escapeHtml(const std::wstring& text)
{
    std::wstring escaped;
    escaped.reserve(text.size());
    for (wchar_t c : text) {
        switch (c) {
        case L'&': escaped += L"&amp;"; break;
        case L'<': escaped += L"&lt;"; break;
        case L'>': escaped += L"&gt;"; break;
        case L'"': escaped += L"&quot;"; break;
        case L'\'': escaped += L"&#39;"; break;
        default: escaped += c;
        }
    }
    return escaped;
}

std::optional<SYSTEMTIME> parsedDate(const std::wstring& text, const std::wstring& mask)
{
    SYSTEMTIME date{};
    if (text.empty() || !zrcommon::parseDateTime(text, mask, &date))
        return std::nullopt;
    return date;
}

// Empty dates and inactive alarms sort after all others and equal among themselves.
template <class T>
bool lessWithMissingLast(const std::optional<T>& a, const std::optional<T>& b)
{
    if (!a)
        return false;
    if (!b)
        return true;
    return *a < *b;
}

// The first eight bytes, the first in the highest place; a shorter text is padded with zero bytes.
std::uint64_t leadingBytes(const std::string& text)
{
    std::uint64_t word = 0;
    for (size_t i = 0; i < 8; ++i)
        word = word << 8 | (i < text.size() ? static_cast<unsigned char>(text[i]) : 0u);
    return word;
}

// Doubles in the order of their values (the two zeros as one).
std::uint64_t numberRank(double number)
{
    const double value = number == 0.0 ? 0.0 : number;
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits & 0x8000000000000000ULL ? ~bits : bits | 0x8000000000000000ULL;
}

// The mask a date or date-and-time value is shown in.
std::wstring shownDateMask(int type)
{
    return type == TYPE_DATE ? getProperties()->getDateMask() : getProperties()->getDateTimeMask();
}

// The search's test of one shown text.
bool textMatches(std::wstring_view text, const SearchData& criteria)
{
    if (criteria.whole_word_only)
        return criteria.match_case ? text == criteria.value : zrplatform::equalsNoCase(text, criteria.value);
    if (criteria.match_case)
        return text.find(criteria.value) != std::wstring_view::npos;
    return zrplatform::containsNoCase(text, criteria.value);
}

} // namespace

Field::Field(int orderId, const std::wstring& fieldName, const int& valueType, const int& representation, int fieldStyle,
             const RECT& rect)
    : m_Definition(std::make_shared<const FieldDefinition>(
        FieldDefinition{orderId, -1, fieldName, representation, valueType, rect, fieldStyle, 0, {}}))
{
}

// The order id is the field's key in its form, not part of what it is.
bool Field::operator==(const Field& other) const
{
    if (value != other.value)
        return false;
    if (m_Definition == other.m_Definition)
        return true;
    const FieldDefinition& mine = definition();
    const FieldDefinition& theirs = other.definition();
    return mine.name == theirs.name && mine.pos == theirs.pos && mine.rep == theirs.rep && mine.type == theirs.type
        && mine.style == theirs.style && mine.taborder == theirs.taborder
        && !(mine.value_collection != theirs.value_collection) && mine.alignment == theirs.alignment;
}

const FieldDefinition& Field::emptyDefinition()
{
    static const FieldDefinition empty;
    return empty;
}

FieldDefinition& Field::ownDefinition()
{
    // Always a fresh copy: another thread may be copying the shared one, and definitions change rarely.
    auto own = std::make_shared<FieldDefinition>(definition());
    FieldDefinition& changed = *own;
    m_Definition = std::move(own);
    return changed;
}

template <class T>
void Field::setMember(T FieldDefinition::*member, const T& wanted)
{
    if (!(definition().*member == wanted))
        ownDefinition().*member = wanted;
}

void Field::setOrderId(int orderId) { setMember(&FieldDefinition::orderid, orderId); }
void Field::setTabOrder(int tabOrder) { setMember(&FieldDefinition::taborder, tabOrder); }
void Field::setName(const std::wstring& fieldName) { setMember(&FieldDefinition::name, fieldName); }
void Field::setRep(int representation) { setMember(&FieldDefinition::rep, representation); }
void Field::setType(int valueType) { setMember(&FieldDefinition::type, valueType); }
void Field::setRect(const RECT& rect) { setMember(&FieldDefinition::pos, rect); }
void Field::setStyle(int fieldStyle) { setMember(&FieldDefinition::style, fieldStyle); }
void Field::setAlignment(int fieldAlignment) { setMember(&FieldDefinition::alignment, fieldAlignment); }

const Field& Field::getEmptyField()
{
    static const Field empty;
    return empty;
}

std::wstring Field::getValue() const
{
    return rep() == REP_COMBOBOX ? value : toDisplayValue(value, type());
}

std::wstring Field::comboText(size_t maxCharacters) const
{
    return value_collection().getTextForValue(value, type(), maxCharacters);
}

bool Field::validate(const std::wstring& text, std::wstring* message) const
{
    if (!text.empty())
        return validateValue(text, type(), message, &name());
    if (!(style() & STYLE_REQUIRED))
        return true;
    if (message)
        *message = zrplatform::formatString(L"Field '%s' must be filled!", name().c_str());
    return false;
}

void Field::setValue(std::wstring text, bool noCheck)
{
    if (!noCheck) {
        std::wstring message;
        // A combo box's entry is checked; any other text is checked as it stands, not copied for it.
        const bool valid = rep() == REP_COMBOBOX ? validate(value_collection().getTextForValue(text, type()), &message)
                                                 : validate(text, &message);
        if (!valid)
            throw ValidationException(message);
    }
    if (rep() == REP_COMBOBOX) {
        if (text.empty() || zrcommon::ZRNumbers::isInt(text, false))
            value = std::move(text);
        return;
    }
    value = toStoredValue(std::move(text), type());
    updateSearchCache();
}

std::wstring Field::getDisplayText(size_t maxCharacters) const
{
    std::wstring text;
    appendDisplayText(text, maxCharacters);
    return text;
}

void Field::appendDisplayText(std::wstring& text, size_t maxCharacters) const
{
    if (rep() == REP_COMBOBOX) {
        // Cut as any value is: a huge entry would otherwise be copied and laid out whole at every paint of its cell.
        text += comboText(maxCharacters);
        return;
    }
    const size_t start = text.size();
    switch (type()) {
    case TYPE_IMAGE:
        return;
    case TYPE_FLOAT:
    case TYPE_DATE:
    case TYPE_DATETIME:
        text += getValue();
        break;
    case TYPE_ALARM: {
        const Alarm alarm(value);
        text += alarm.hasNextLaunch() ? alarm.getNextLaunchText() : std::wstring(INACTIVE_ALARM_TEXT);
        break;
    }
    case TYPE_FILE:
        text += FileFieldValue::shownValue(value).getDisplayText();
        break;
    default:
        // Line breaks close up to one blank, so twice the characters wanted (and one more pair) are enough.
        text.append(value, 0, maxCharacters < value.size() / 2 ? 2 * (maxCharacters + 1) : value.size());
    }
    replaceLineBreaks(text, start);
    if (text.size() - start > maxCharacters)
        text.resize(start + maxCharacters);
}

int Field::checkImageValue() const
{
    if (rep() != REP_IMAGE)
        return -1;
    return zrcommon::ZRNumbers::isInt(value, false) ? 0 : 1;
}

ValueCollection& Field::setValueCollection(const ValueCollection& collection)
{
    ValueCollection& own = ownDefinition().value_collection;
    own = collection;
    return own;
}

ValueCollection& Field::editValueCollection()
{
    return ownDefinition().value_collection;
}

std::wstring Field::getRepresentationName() const
{
    return dataengine::getRepresentationName(rep());
}

zrplatform::DWORD Field::getWindowStyle() const
{
    return dataengine::getWindowStyle(rep());
}

Field::ParsedValue& Field::newParsedValue()
{
    auto parsed = std::make_shared<ParsedValue>();
    ParsedValue& fresh = *parsed;
    m_Parsed = std::move(parsed);
    return fresh;
}

void Field::updateSearchCache()
{
    m_Parsed.reset();
    cache_mask = 0;
    const int valueType = type();
    const bool parsed = valueType == TYPE_INTEGER || valueType == TYPE_FLOAT || valueType == TYPE_DATE
        || valueType == TYPE_DATETIME;
    std::wstring shown = parsed ? getDisplayText() : std::wstring();
    // Only a text with links keeps segments: one without would be copied whole into a plain one.
    const auto linkSegments = [](const std::wstring& text) {
        std::list<zrcommon::TextSegment> segments;
        if (zrcommon::containsLink(text, 3))
            zrcommon::splitLinks(text, segments, 3);
        return segments;
    };
    std::list<zrcommon::TextSegment> segments;
    switch (valueType) {
    case TYPE_TEXT:
        cache_mask = CACHE_TEXT;
        // Line breaks show as blanks, which part words as they do, so the stored value tells whether the shown
        // text has links: a long note is not copied for that. A combo box shows its entry, not its value; a text
        // entry is shown as stored, and its collection knows whether it has links.
        if (rep() == REP_COMBOBOX) {
            const ValueCollectionItem* chosen = value_collection().findChosen(value);
            if (chosen && chosen->hasLink)
                segments = linkSegments(comboText());
        } else if (zrcommon::containsLink(value, 3))
            segments = linkSegments(getDisplayText());
        if (!segments.empty())
            newParsedValue().segments = std::move(segments);
        break;
    case TYPE_INTEGER:
        cache_mask = CACHE_TEXT;
        if (const std::optional<int> number = parseClampedInt(shown)) {
            newParsedValue().number = *number;
            cache_mask |= CACHE_INTEGER;
        }
        break;
    case TYPE_FLOAT: {
        cache_mask = CACHE_TEXT;
        double number = 0.0;
        if (tryParseFloat(shown, getProperties()->getDecimalPoint(), number)) {
            newParsedValue().number = number;
            cache_mask |= CACHE_FLOAT;
        }
        break;
    }
    case TYPE_DATE:
    case TYPE_DATETIME: {
        cache_mask = CACHE_TEXT;
        SYSTEMTIME date{};
        const bool isDate = zrcommon::parseDateTime(shown, shownDateMask(valueType), &date);
        segments = linkSegments(shown);
        if (isDate || !segments.empty()) {
            ParsedValue& own = newParsedValue();
            own.date = date;
            own.segments = std::move(segments);
        }
        if (isDate)
            cache_mask |= valueType == TYPE_DATE ? CACHE_DATE : CACHE_DATETIME;
        break;
    }
    case TYPE_ALARM:
        cache_mask = CACHE_ALARM;
        break;
    default:
        break;
    }
    cache_built = true;
}

std::list<zrcommon::TextSegment> Field::getTextSegments(size_t maxCharacters) const
{
    if (m_Parsed && !m_Parsed->segments.empty()) {
        std::list<zrcommon::TextSegment> segments;
        appendSegments(segments, m_Parsed->segments, maxCharacters);
        return segments;
    }
    if (!cache_built)
        return {};
    if (type() != TYPE_TEXT && type() != TYPE_DATE && type() != TYPE_DATETIME)
        return {};
    std::wstring shown = getDisplayText(maxCharacters);
    if (shown.empty())
        return {};
    return {zrcommon::TextSegment{std::move(shown), false}};
}

bool Field::matches(const SearchData& criteria, EntryMatches* entries) const
{
    if (criteria.data_type != TYPE_ALL && criteria.data_type != type())
        return false;
    if (criteria.value.empty())
        return true;
    // A text shown as it is stored (a plain value, a text entry) is searched where it stands: a huge one is not
    // copied for every item that holds or chooses it.
    if (rep() == REP_COMBOBOX && type() == TYPE_TEXT) {
        const ValueCollectionItem* chosen = value_collection().findChosen(value);
        if (chosen == nullptr || entries == nullptr)
            return textMatches(chosen ? std::wstring_view(chosen->value) : std::wstring_view(), criteria);
        // Else an entry of 20 MB chosen by 100,000 items is searched 100,000 times.
        const auto [found, added] = entries->try_emplace(chosen, false);
        if (added)
            found->second = textMatches(chosen->value, criteria);
        return found->second;
    }
    std::wstring converted;
    std::wstring_view text = value;
    if (rep() == REP_COMBOBOX) {
        text = converted = comboText();
    } else if (type() == TYPE_ALARM) {
        text = converted = Alarm(value).getSearchText();
    } else if (type() == TYPE_FILE) {
        text = converted = FileFieldValue::shownValue(value).getDisplayText();
    } else if (type() == TYPE_DATE || type() == TYPE_DATETIME) {
        // As shown: the stored form's two numbers would give hits no one sees and miss every date.
        text = converted = getValue();
    }
    return textMatches(text, criteria);
}

// Built the same way for both sides of a comparison: from the cache when it is built (it holds the shown
// text's parsed forms), else from the shown text itself.
Field::SortKey Field::sortKey() const
{
    SortKey key;
    sortKey(key);
    return key;
}

// Fills a key that a run reuses for item after item, so that a text key costs no allocation.
void Field::sortKey(SortKey& key) const
{
    key.type = type();
    key.foldedText.clear();
    key.number.reset();
    key.ticks.reset();
    switch (type()) {
    case TYPE_TEXT:
        // The stored value: a combo box sorts by the id of its entry.
        key.foldText(value);
        break;
    case TYPE_IMAGE:
        key.foldText(value);
        break;
    case TYPE_FILE:
        key.foldText(FileFieldValue::shownValue(value).getLastFileName());
        break;
    case TYPE_INTEGER:
        // A value that is no number is left out of the key and counts as 0.
        if (cache_built && (cache_mask & CACHE_INTEGER))
            key.number = m_Parsed->number;
        else if (const std::optional<int> integer = parseClampedInt(value))
            key.number = *integer;
        break;
    case TYPE_FLOAT:
        if (cache_built && (cache_mask & CACHE_FLOAT))
            key.number = m_Parsed->number;
        else if (double number = 0.0; tryParseFloat(value, getProperties()->getDecimalPoint(), number))
            key.number = number;
        break;
    case TYPE_DATE:
    case TYPE_DATETIME: {
        // An empty date sorts last; one that does not read counts as the zero date, before all others.
        if (value.empty())
            break;
        const int bit = type() == TYPE_DATE ? CACHE_DATE : CACHE_DATETIME;
        std::optional<SYSTEMTIME> date;
        if (cache_built) {
            if (cache_mask & bit)
                date = m_Parsed->date;
        } else {
            date = parsedDate(getValue(), shownDateMask(type()));
        }
        key.ticks = date ? zrcommon::getSystemTimeTicks(*date) : 0;
        break;
    }
    case TYPE_ALARM: {
        const Alarm alarm(value);
        if (alarm.hasNextLaunch())
            key.ticks = zrcommon::getSystemTimeTicks(alarm.next_launch);
        break;
    }
    default:
        break;
    }
}

// The UTF-8 of the lower-cased text up to its first NUL, as toUTF8(toLower(text)) gives it. ASCII, most of
// what is sorted, is folded in place; a text with anything else is folded by the platform.
void Field::SortKey::foldText(std::wstring_view text)
{
    const std::wstring_view folded = text.substr(0, text.find(L'\0'));
    // Two plain passes, each of which the compiler turns into vector code: a sort folds every item's text.
    bool ascii = true;
    for (const wchar_t c : folded)
        ascii &= static_cast<std::make_unsigned_t<wchar_t>>(c) < 0x80;
    if (!ascii) {
        foldedText = zrcommon::toUTF8(zrplatform::toLower(text));
        return;
    }
    foldedText.resize(folded.size());
    char* const out = foldedText.data();
    for (size_t i = 0; i < folded.size(); ++i) {
        const wchar_t c = folded[i];
        out[i] = static_cast<char>(c >= L'A' && c <= L'Z' ? c + (L'a' - L'A') : c);
    }
}

// Texts compare as compareNoCase does: by their lower-cased characters, a prefix first.
bool Field::SortKey::lessThan(const SortKey& other) const
{
    switch (type) {
    case TYPE_TEXT:
        return foldedText < other.foldedText;
    case TYPE_INTEGER:
    case TYPE_FLOAT:
        return number.value_or(0.0) < other.number.value_or(0.0);
    case TYPE_DATE:
    case TYPE_DATETIME:
    case TYPE_ALARM:
        return lessWithMissingLast(ticks, other.ticks);
    case TYPE_IMAGE:
    case TYPE_FILE:
        // Pictures and files have always sorted in descending text order; users' saved sort orders expect it.
        return other.foldedText < foldedText;
    default:
        return false;
    }
}

std::uint64_t Field::SortKey::rank() const
{
    switch (type) {
    case TYPE_TEXT:
        return leadingBytes(foldedText);
    case TYPE_INTEGER:
    case TYPE_FLOAT:
        return numberRank(number.value_or(0.0));
    case TYPE_DATE:
    case TYPE_DATETIME:
    case TYPE_ALARM:
        return ticks ? *ticks : UINT64_MAX;
    case TYPE_IMAGE:
    case TYPE_FILE:
        return ~leadingBytes(foldedText);
    default:
        return 0;
    }
}

bool Field::lessByTabOrder(const Field& first, const Field& second)
{
    return first.taborder() < second.taborder();
}

void Field::keepMaxIntegerValue(const Field* other)
{
    if ((other && other->type() != type()) || type() != TYPE_INTEGER)
        return;
    try {
        if (!other) {
            setValue(L"1", false);
            return;
        }
        int mine = 0;
        int theirs = 0;
        if (!tryParseCount(other->getValue(), theirs))
            return;
        const int highest = tryParseCount(getValue(), mine) ? std::max(mine, theirs) : theirs;
        setValue(zrplatform::formatString(L"%d", highest), false);
    } catch (const zrcommon::ZRException&) {
        // A value the field refuses leaves the field as it was.
    }
}

std::wstring Field::toHtml() const
{
    if (rep() == REP_LABEL)
        return std::wstring();
    const std::wstring shown = rep() == REP_ALARM ? Alarm(value).getNextLaunchText() : getDisplayText();
    return zrplatform::formatString(L"<b>%s</b><br/>%s", escapeHtml(name()).c_str(), escapeHtml(shown).c_str());
}

void Field::toXML(zrplatform::XMLNode& element, bool itemForm) const
{
    const FieldDefinition& own = definition();
    xmlAddAttribute(element, L"name", own.name);
    xmlAddIntAttribute(element, L"orderid", own.orderid);
    xmlAddIntAttribute(element, L"type", own.type);
    xmlAddIntAttribute(element, L"rep", own.rep);
    if (!itemForm) {
        xmlAddIntAttribute(element, L"style", own.style);
        xmlAddIntAttribute(element, L"taborder", own.taborder);
        xmlAddIntAttribute(element, L"pos_left", own.pos.left);
        xmlAddIntAttribute(element, L"pos_top", own.pos.top);
        xmlAddIntAttribute(element, L"pos_right", own.pos.right);
        xmlAddIntAttribute(element, L"pos_bottom", own.pos.bottom);
        xmlAddIntAttribute(element, L"alignment", own.alignment);
        zrplatform::XMLNode collection = element.addChild(L"value_collection");
        own.value_collection.toXML(collection);
    }
    zrplatform::XMLNode fieldValue = element.addChild(L"field_value");
    zrcommon::xmlAddText(fieldValue, value);
}

bool Field::fromXML(const zrplatform::XMLNode& element, bool itemForm, RecordFormat format, ElementAfterReading after)
{
    const auto readText = [after](zrplatform::XMLNode node) {
        return after == ElementAfterReading::discarded ? node.takeText() : node.getText();
    };
    FieldDefinition& own = ownDefinition();
    const bool named = after == ElementAfterReading::discarded ? xmlTakeAttribute(element, L"name", own.name)
                                                               : xmlGetAttribute(element, L"name", own.name);
    if (!named || !xmlGetIntAttribute(element, L"orderid", own.orderid)
        || !xmlGetIntAttribute(element, L"rep", own.rep) || !xmlGetIntAttribute(element, L"type", own.type))
        return false;
    if (!itemForm) {
        int left = 0, top = 0, right = 0, bottom = 0;
        if (!xmlGetIntAttribute(element, L"style", own.style) || !xmlGetIntAttribute(element, L"taborder", own.taborder)
            || !xmlGetIntAttribute(element, L"pos_left", left) || !xmlGetIntAttribute(element, L"pos_top", top)
            || !xmlGetIntAttribute(element, L"pos_right", right) || !xmlGetIntAttribute(element, L"pos_bottom", bottom))
            return false;
        own.pos = RECT{left, top, right, bottom};
        if (!xmlGetIntAttribute(element, L"alignment", own.alignment))
            own.alignment = ALIGN_LEFT;
    }
    if (!getFileHeader().isFileVersionAtLeast(2, 1)) {
        // Before 2.1 the older file held the value as the field element's own text.
        if (format == RecordFormat::olderFile)
            value = readText(element);
        return true;
    }
    const zrplatform::XMLNode fieldValue = element.getChildNode(L"field_value");
    if (fieldValue.isEmpty())
        return false;
    value = readText(fieldValue);
    if (itemForm)
        return true;
    own.value_collection = ValueCollection();
    return own.value_collection.fromXML(element.getChildNode(L"value_collection"));
}

std::wstring replaceLineBreaks(std::wstring text)
{
    replaceLineBreaks(text, 0);
    return text;
}

void replaceLineBreaks(std::wstring& text, size_t from)
{
    // One pass that closes up behind it: a replace per pair moved the rest of a long text each time. It starts
    // at the first CR, found by a fast search: most texts have none.
    const size_t first = text.find(L'\r', from);
    if (first == std::wstring::npos)
        return;
    size_t kept = first;
    for (size_t at = first; at < text.size(); ++at) {
        if (text[at] == L'\r' && at + 1 < text.size() && text[at + 1] == L'\n') {
            text[kept++] = L' ';
            ++at;
        } else {
            text[kept++] = text[at];
        }
    }
    text.resize(kept);
}

void appendSegments(std::list<zrcommon::TextSegment>& to, const std::list<zrcommon::TextSegment>& from,
                    size_t& budget)
{
    for (auto segment = from.begin(); segment != from.end() && budget > 0; ++segment) {
        const size_t taken = std::min(budget, segment->text.size());
        to.push_back(zrcommon::TextSegment{segment->text.substr(0, taken), segment->isLink});
        budget -= taken;
    }
}

} // namespace dataengine
