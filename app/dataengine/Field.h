#pragma once
// One field of a form: its identity in the form, kind of control, kind of value, layout, style, value list
// and, in an item, the item's value. Besides the stored members it caches parsed forms of its value for
// searching, sorting and the item's description.
#include <cstdint>
#include <list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "common/TextSegment.h"
#include "platform/SystemTime.h"
#include "dataengine/FieldTypes.h"
#include "dataengine/RecordFormat.h"
#include "dataengine/SearchData.h"
#include "dataengine/ValueCollection.h"
#include "platform/Rect.h"
#include "platform/XMLNode.h"

namespace dataengine {

using zrplatform::RECT;

// What a field is in its form. Every item of a form shares its form's definitions: a hundred thousand items
// hold each definition once, and an item that changes one gets a copy of its own.
struct FieldDefinition {
    int orderid = -1;
    int taborder = -1;
    std::wstring name;
    int rep = 0;
    int type = 0;
    RECT pos{};
    int style = 0;
    int alignment = 0;
    ValueCollection value_collection;
};

class Field {
public:
    Field() = default;
    Field(int orderId, const std::wstring& fieldName, const int& valueType, const int& representation, int fieldStyle,
          const RECT& rect);

    bool operator==(const Field& other) const;
    bool operator!=(const Field& other) const { return !(*this == other); }

    static const Field& getEmptyField();

    // Shown form of the value; a combo box gives the stored item id.
    std::wstring getValue() const;
    // Throws ValidationException unless noCheck.
    void setValue(std::wstring text, bool noCheck);
    bool validate(const std::wstring& text, std::wstring* message) const;
    // The text lists, prints, descriptions and the search show for the value; a list's cell asks only for
    // the characters a line can show, so that a huge value is not copied whole for each drawing.
    std::wstring getDisplayText(size_t maxCharacters = std::wstring::npos) const;
    // Appends that text, without a copy of the value of its own.
    void appendDisplayText(std::wstring& text, size_t maxCharacters = std::wstring::npos) const;
    // -1 not an image field, 0 holds a picture id, 1 holds anything else.
    int checkImageValue() const;

    int orderid() const { return definition().orderid; }
    int taborder() const { return definition().taborder; }
    const std::wstring& name() const { return definition().name; }
    int rep() const { return definition().rep; }
    int type() const { return definition().type; }
    const RECT& pos() const { return definition().pos; }
    int style() const { return definition().style; }
    int alignment() const { return definition().alignment; }
    const ValueCollection& value_collection() const { return definition().value_collection; }

    void setOrderId(int orderId);
    void setTabOrder(int tabOrder);
    void setName(const std::wstring& fieldName);
    void setRep(int representation);
    void setType(int valueType);
    void setRect(const RECT& rect);
    void setStyle(int fieldStyle);
    void setAlignment(int fieldAlignment);
    ValueCollection& setValueCollection(const ValueCollection& collection);
    // The field's own value list to change in place.
    ValueCollection& editValueCollection();

    std::wstring getRepresentationName() const;
    zrplatform::DWORD getWindowStyle() const;

    void updateSearchCache();
    // The shown text split at its links, once the cache is built; empty for other kinds of value.
    std::list<zrcommon::TextSegment> getTextSegments(size_t maxCharacters = std::wstring::npos) const;

    // What a search has found in the value-list entries it has read, for a walk over many items while the entries
    // cannot change: an entry chosen by many items is searched once, however long it is.
    using EntryMatches = std::unordered_map<const ValueCollectionItem*, bool>;
    bool matches(const SearchData& criteria, EntryMatches* entries = nullptr) const;

    // The value as the sort compares it, so that a sort over many items parses and folds each value once.
    struct SortKey {
        // Strict weak ordering of the keys of two fields of the same column (by this key's value type).
        bool lessThan(const SortKey& other) const;
        // The order's first word, compared without reaching the text: of two keys of one type, the lesser
        // never has the higher rank (equal ranks leave the decision to lessThan).
        std::uint64_t rank() const;
        // Sets foldedText to the text lower-cased, as UTF-8, keeping the buffer it has.
        void foldText(std::wstring_view text);

        int type = 0;
        std::string foldedText;            // texts, picture values and last file names, lower-cased, as
                                           // UTF-8: its byte order is the characters' order, in a quarter
                                           // of the memory a sort of many keys walks through
        std::optional<double> number;      // integers and numbers
        std::optional<std::uint64_t> ticks; // dates and alarms (getSystemTimeTicks)
    };
    SortKey sortKey() const;
    void sortKey(SortKey& key) const;
    // Strict weak ordering of the values of two fields of the same column.
    bool lessThan(const Field& other) const { return sortKey().lessThan(other.sortKey()); }
    static bool lessByTabOrder(const Field& first, const Field& second);

    // Integer fields keep the higher of the two values; null gives 1.
    void keepMaxIntegerValue(const Field* other);
    std::wstring toHtml() const;

    void toXML(zrplatform::XMLNode& element, bool itemForm) const;
    // Whether the element read stays in use after it; the value is moved out of one that is discarded.
    enum class ElementAfterReading { kept, discarded };
    bool fromXML(const zrplatform::XMLNode& element, bool itemForm, RecordFormat format = RecordFormat::database,
                 ElementAfterReading after = ElementAfterReading::kept);

    std::wstring value;

private:
    std::wstring comboText(size_t maxCharacters = std::wstring::npos) const;
    // A field made by the default constructor has the empty definition until something is set.
    const FieldDefinition& definition() const { return m_Definition ? *m_Definition : emptyDefinition(); }
    static const FieldDefinition& emptyDefinition();
    // The definition this field alone holds, copied first when it is shared.
    FieldDefinition& ownDefinition();
    // Copies the definition only when the member really changes.
    template <class T>
    void setMember(T FieldDefinition::*member, const T& wanted);

    // Parsed forms of the value; the mask tells which are valid.
    enum CacheBits : int {
        CACHE_TEXT = 1,
        CACHE_INTEGER = 2,
        CACHE_FLOAT = 4,
        CACHE_DATE = 16,
        CACHE_DATETIME = 32,
        CACHE_ALARM = 256,
    };
    // What a value parses to, kept only for values that need it: a text without links needs nothing beyond
    // the value. Never changed once built, so copies of the field share it.
    struct ParsedValue {
        double number = 0.0;  // integers and numbers
        SYSTEMTIME date{};
        // Kept only for a text with links; a text without any is one plain segment, made when asked for.
        std::list<zrcommon::TextSegment> segments;
    };
    ParsedValue& newParsedValue();

    std::shared_ptr<const FieldDefinition> m_Definition;
    std::shared_ptr<const ParsedValue> m_Parsed;
    int cache_mask = 0;
    bool cache_built = false;
};

// Every CR LF pair replaced by one blank, as lists, descriptions and prints show a value.
std::wstring replaceLineBreaks(std::wstring text);
// The same for the text from `from` on, in place.
void replaceLineBreaks(std::wstring& text, size_t from);

// Appends segments until `budget` characters have been taken, the last one cut; lowers the budget by them.
void appendSegments(std::list<zrcommon::TextSegment>& to, const std::list<zrcommon::TextSegment>& from,
                    size_t& budget);

} // namespace dataengine
