/*
 * Loads, holds and saves the settings record of a database: masks, decimal point, fonts, search
 * data, creation date, GUID, id counters and files password. getUpdateQuery builds the XML and
 * encrypts it into m_Chunk; initialize decrypts a loaded chunk and hands the tree to
 * fromUnicodeXML, which serialize also uses for the older single-file record. What that parser
 * demands depends on the file header in scope, so the right header must be in force before a
 * record is read. The getters then choose between the record's own masks and decimal point and
 * those of the system.
 */
#include "dataengine/Properties.h"

#include "common/UTF8Conversion.h"
#include "common/XMLHelpers.h"
#include "common/ZRAppUtils.h"
#include "common/DateTimeMasks.h"
#include "common/SystemDateFormats.h"
#include "common/SystemTimes.h"
#include "common/ZRLog.h"
#include "common/ZRException.h"
#include "common/ZRNumbers.h"
#include "common/crypt/ZRArchive.h"
#include "dataengine/AppServices.h"
#include "dataengine/OpenDatabase.h"
#include "dataengine/ProgramHelpers.h"
#include "dataengine/ValueParsing.h"
#include "platform/Format.h"

#include <algorithm>
#include <climits>
#include <cwchar>
#include <utility>

namespace dataengine {

ZR_IMPLEMENT_DYNCREATE(Properties)

namespace {

constexpr int LOG_ERROR = 10002;
constexpr int LOG_WARNING = 10003;

const wchar_t* flagText(bool flag) { return flag ? L"1" : L"0"; }

// Every date of every item is cached as text in the masks: a damaged record's mask of 100,000 characters took a
// thousand items 16 s and 1.4 GB to load. Meaningful masks stay far below this length.
constexpr size_t MAX_MASK_LENGTH = 64;

// A mask the record must have: not empty and not longer than a mask can sensibly be.
bool isReadableMask(const std::optional<std::wstring>& mask)
{
    return mask && !mask->empty() && mask->size() <= MAX_MASK_LENGTH;
}

void addTextChild(zrplatform::XMLNode& parent, const wchar_t* name, const std::wstring& text)
{
    zrplatform::XMLNode child = parent.addChild(name);
    zrcommon::xmlAddText(child, text);
}

void addCharChild(zrplatform::XMLNode& parent, const wchar_t* name, wchar_t c)
{
    // The character needs a terminator to pass as a string. L'\0' would give an empty text, and
    // fromUnicodeXML refuses a record whose decimal_point is empty.
    const wchar_t text[] = {c, L'\0'};
    zrplatform::XMLNode child = parent.addChild(name);
    zrcommon::xmlAddRawText(child, text);
}

void addFontChild(zrplatform::XMLNode& parent, const wchar_t* name, const FontSetting& font)
{
    zrplatform::XMLNode child = parent.addChild(name);
    font.toUnicodeXML(child);
}

// A missing element and a text that is no number both come back as nothing, so callers handle them
// as one failure.
std::optional<int> childInt(const zrplatform::XMLNode& parent, const wchar_t* name)
{
    const std::optional<std::wstring> text = childNodeText(parent, name);
    return text ? parseClampedInt(*text) : std::nullopt;
}

// max_id is written with "%u": read the whole unsigned range back, and a signed text as the cast gives it.
// The older record holds digits only, read as its other counts are (held at INT32_MAX).
std::optional<unsigned int> childCounter(const zrplatform::XMLNode& parent, const wchar_t* name, RecordFormat format)
{
    const bool older = format == RecordFormat::olderFile;
    const std::optional<std::wstring> text = childNodeText(parent, name);
    if (!text)
        return std::nullopt;
    // In a database record "-1" passes the clamp and the cast makes it 4294967295, the same value
    // as that number written out. In an older record "3000000000" is held at 2147483647.
    const std::optional<long long> value = zrcommon::ZRNumbers::parseInt(
        *text, !older, zrcommon::IntOverflow::clamp, older ? 0 : INT_MIN, older ? INT_MAX : UINT_MAX);
    return value ? std::optional<unsigned int>(static_cast<unsigned int>(*value)) : std::nullopt;
}

bool readFontChild(const zrplatform::XMLNode& parent, const wchar_t* name, RecordFormat format, FontSetting& font)
{
    const zrplatform::XMLNode child = parent.getChildNode(name);
    return !child.isEmpty() && font.fromUnicodeXML(child, format);
}

// A stored count of the older single-file format: digits only.
std::optional<int> childCount(const zrplatform::XMLNode& parent, const wchar_t* name)
{
    const std::optional<std::wstring> text = childNodeText(parent, name);
    int value = 0;
    return text && tryParseCount(*text, value) ? std::optional<int>(value) : std::nullopt;
}

FontSetting defaultFont(int height, bool bold)
{
    // Linux has no stock GUI font to start from, so every field starts at 0.
    FontSetting font;
    font.setFaceName(L"Arial");
    font.setHeight(height);
    if (bold)
        font.setBold(true);
    return font;
}

} // namespace

Properties::Properties()
    : controls_font(defaultFont(-12, false)),
      labels_font(defaultFont(-11, true)),
      lists_font(defaultFont(-12, false)),
      trees_font(defaultFont(-11, true)),
      files_pass(getSettings().default_files_password)
{
    // Null outputs make this a plain test; setUseSystemDateTimeFormat fetches the masks itself.
    // Testing first keeps its error line out of the log on a system whose formats have no mask.
    if (getSystemDateTimeMasks(nullptr, nullptr))
        setUseSystemDateTimeFormat(true);

    // Formatting and parsing with the same mask drops the seconds: a database made at 14:05:37 is
    // stored as made at 14:05.
    const wchar_t* const minuteMask = L"Y-m-d H:i";
    creation_date = storedDateFromText(zrcommon::formatDateTime(minuteMask, zrcommon::getCurrentTime()), minuteMask);

    // The data column is bound to the address of m_Chunk, the buffer that initialize reads after a
    // load and getUpdateQuery fills before a save.
    addParam(zrdb::ZRSQLParam(L"data", &m_Chunk));
}

// search_data, max_id, max_mask and files_pass are left out: two objects that differ only there
// count as equal. The cached system masks are not compared either, only the flag that puts them in
// force.
bool Properties::operator==(const Properties& other) const
{
    return alarm_postpone_period == other.alarm_postpone_period && date_mask == other.date_mask &&
           decimal_point == other.decimal_point && time_mask == other.time_mask &&
           controls_font == other.controls_font && labels_font == other.labels_font &&
           lists_font == other.lists_font && trees_font == other.trees_font &&
           database_guid == other.database_guid && creation_date == other.creation_date &&
           csv_separator == other.csv_separator && use_system_datetime_format == other.use_system_datetime_format &&
           use_system_dec_point == other.use_system_dec_point;
}

bool Properties::initialize()
{
    // A record that was not loaded, or that has no bytes, keeps its present values and counts as
    // read.
    if (!isLoaded() || m_Chunk.length == 0)
        return true;
    zrplatform::XMLNode root;
    // The record is read: a write encrypts it anew, so the loaded bytes go as soon as they are decrypted, and no copy
    // of the properties carries them.
    chunkToRootXML(std::move(m_Chunk), root);
    return fromUnicodeXML(root);
}

bool Properties::initialize(const zrdb::ZRSQLObject* other)
{
    // The cast is unchecked, so other must be a Properties object.
    const auto& properties = *static_cast<const Properties*>(other);
    ZRSQLXMLDataItem::initialize(other);
    // A loaded row is read once, into the object made of it: its record moves over instead of being copied.
    zrcommon::ZRByteBuffer record;
    const bool loaded = isLoaded();
    // The swap leaves other with an empty buffer, although it is passed as const, so the
    // assignment below copies no record bytes. The assignment also overwrites m_Chunk, which is
    // why the record waits in a local and is put back only afterwards. A loaded object can
    // therefore serve as the source only once.
    if (loaded)
        std::swap(record, properties.m_Chunk);
    *this = properties;
    if (loaded)
        m_Chunk = std::move(record);
    return initialize();
}

int Properties::getUpdateQuery(std::wstring& query, bool store, bool count)
{
    // The XML is built and encrypted only for a store of a new or changed row; in other cases the
    // base class gets m_Chunk as it stands. This must come before the base call, which makes the
    // query for the bound data.
    if (store && (getState() == STATE_NEW || getState() == STATE_UPDATE)) {
        zrplatform::XMLNode root = zrplatform::XMLNode::createXMLTopNode(L"properties");
        toUnicodeXML(root);
        m_Chunk = encryptChunk(zrcommon::xmlToString(root));
    }
    return ZRSQLXMLDataItem::getUpdateQuery(query, store, count);
}

// Writes the elements for every file version without asking the header, so a saved record lacks
// none that fromUnicodeXML may demand. They are looked up by name, so their order here does not
// matter to the reader.
void Properties::toUnicodeXML(zrplatform::XMLNode& element)
{
    zrplatform::XMLNode child = element.addChild(L"alarm_postpone_period");
    zrcommon::xmlAddIntText(child, alarm_postpone_period);
    // The record's own masks are written, not the results of getDateMask and getTimeMask, so one
    // computer's system formats do not travel with the file.
    addTextChild(element, L"date_mask", date_mask);
    addTextChild(element, L"time_mask", time_mask);
    addCharChild(element, L"decimal_point", decimal_point);
    addFontChild(element, L"controls_font", controls_font);
    addFontChild(element, L"labels_font", labels_font);
    addFontChild(element, L"lists_font", lists_font);
    addFontChild(element, L"trees_font", trees_font);
    child = element.addChild(L"search_data");
    search_data.toXML(child);
    addTextChild(element, L"creation_date", creation_date);
    addTextChild(element, L"database_guid", database_guid);
    child = element.addChild(L"max_id");
    zrcommon::xmlAddUIntText(child, max_id);
    addTextChild(element, L"max_mask", max_mask.getMask());
    addCharChild(element, L"csv_separator", csv_separator);
    addTextChild(element, L"use_system_datetime_format", flagText(use_system_datetime_format));
    addTextChild(element, L"use_system_dec_point", flagText(use_system_dec_point));
    // This calls the overload that is not const, which puts the settings' default into an empty
    // files_pass; saving can thus change the object.
    addTextChild(element, L"files_pass", getFilesPassword());
}

// Values go straight into the fields and reading stops at the first required part that is missing
// or unreadable. After false the object holds a mix of new and former values.
bool Properties::fromUnicodeXML(const zrplatform::XMLNode& element, RecordFormat format)
{
    const bool older = format == RecordFormat::olderFile;
    const std::optional<int> period =
        older ? childCount(element, L"alarm_postpone_period") : childInt(element, L"alarm_postpone_period");
    if (!period)
        return false;
    alarm_postpone_period = *period;

    const std::optional<std::wstring> dateMask = childNodeText(element, L"date_mask");
    if (!isReadableMask(dateMask))
        return false;
    date_mask = *dateMask;
    const std::optional<std::wstring> timeMask = childNodeText(element, L"time_mask");
    if (!isReadableMask(timeMask))
        return false;
    time_mask = *timeMask;

    const std::optional<std::wstring> decimalPoint = childNodeText(element, L"decimal_point");
    if (!decimalPoint || decimalPoint->empty())
        return false;
    // Only the first character counts; anything after it is ignored.
    decimal_point = decimalPoint->front();

    // The older record has no separator, flags, category counter or files password: those keep their values.
    if (!older)
        readDatabaseOnlySettings(element);

    const zrplatform::XMLNode searchNode = element.getChildNode(L"search_data");
    if (searchNode.isEmpty() || !search_data.fromXML(searchNode, format))
        return false;

    // The version in scope decides what is required. At 2.0 neither fonts nor ids are looked at;
    // at 2.1 all four fonts must be there; from 3.0 on also max_id, creation date and GUID, and
    // max_mask in a database record. With no database in scope the default header, version -1.-1,
    // skips all of these, and the fields keep their former values.
    const FileHeader& header = getFileHeader();
    if (header.isFileVersionAtLeast(2, 1)) {
        if (!readFontChild(element, L"controls_font", format, controls_font) ||
            !readFontChild(element, L"lists_font", format, lists_font) ||
            !readFontChild(element, L"labels_font", format, labels_font) ||
            !readFontChild(element, L"trees_font", format, trees_font))
            return false;
    }
    if (header.isFileVersionAtLeast(3, 0)) {
        const std::optional<unsigned int> maxId = childCounter(element, L"max_id", format);
        if (!maxId)
            return false;
        max_id = *maxId;
        std::optional<std::wstring> creationDate = childNodeText(element, L"creation_date");
        std::optional<std::wstring> guid = childNodeText(element, L"database_guid");
        if (!creationDate || !guid)
            return false;
        creation_date = std::move(*creationDate);
        database_guid = std::move(*guid);
        if (!older) {
            const std::optional<std::wstring> maxMask = childNodeText(element, L"max_mask");
            if (!maxMask)
                return false;
            max_mask.setMask(*maxMask);
        }
    }

    // This comes after the last required part, so a refused record leaves files_pass as it was.
    if (!older)
        readFilesPassword(element);
    return true;
}

// Nothing here can make the record fail: each setting that is missing or unreadable falls back to
// a usable value.
void Properties::readDatabaseOnlySettings(const zrplatform::XMLNode& element)
{
    if (const std::optional<std::wstring> separator = childNodeText(element, L"csv_separator"); separator && !separator->empty())
        csv_separator = separator->front();

    // A missing flag turns the system formats off, which matters because the constructor may have
    // turned them on. A text that is not a number keeps the present value instead.
    if (const std::optional<std::wstring> useSystem = childNodeText(element, L"use_system_datetime_format"); !useSystem)
        use_system_datetime_format = false;
    else if (zrcommon::ZRNumbers::isInt(*useSystem, false))
        use_system_datetime_format = zrcommon::ZRNumbers::toInt(*useSystem) > 0;
    if (use_system_datetime_format) {
        // The record holds only the flag, so the masks are taken afresh from the system at work.
        // The test comes first because setUseSystemDateTimeFormat would keep earlier system masks
        // when the conversion fails; here the flag goes off and the record's own masks apply.
        if (getSystemDateTimeMasks(nullptr, nullptr)) {
            setUseSystemDateTimeFormat(true);
        } else {
            ZRLogPrint(LOG_WARNING, "Unsupported system date/time format (%s %s). Switching to internal date/time format.",
                       zrcommon::toUTF8(zrcommon::getSystemDateFormat(true)).c_str(),
                       zrcommon::toUTF8(zrcommon::getSystemTimeFormat()).c_str());
            use_system_datetime_format = false;
        }
    }

    // Unlike the date flag, a missing element leaves this one unchanged.
    if (const std::optional<std::wstring> useSystem = childNodeText(element, L"use_system_dec_point");
        useSystem && zrcommon::ZRNumbers::isInt(*useSystem, false))
        use_system_dec_point = zrcommon::ZRNumbers::toInt(*useSystem) != 0;
}

void Properties::readFilesPassword(const zrplatform::XMLNode& element)
{
    std::optional<std::wstring> filesPass = childNodeText(element, L"files_pass");
    // An empty password is treated like a missing one: the settings' default takes its place, and
    // m_bFilesPassDefaulted notes that the value did not come from the record.
    if (filesPass && !filesPass->empty()) {
        files_pass = std::move(*filesPass);
        m_bFilesPassDefaulted = false;
    } else {
        files_pass = getSettings().default_files_password;
        m_bFilesPassDefaulted = true;
    }
}

// The older record is a single string of XML in the archive. With no return value to report
// through, both a text that does not parse and a record without a required part end in a
// ZRException, which the caller must expect. An archive that is not loading is left untouched.
void Properties::serialize(zrcrypt::ZRArchive& ar)
{
    if (!ar.IsLoading())
        return;
    std::wstring xml;
    ar >> xml;
    const std::optional<zrplatform::XMLNode> root = parseOlderRecord(xml);
    if (!root)
        throw zrcommon::ZRException(L"Failed to parse properties xml\n");
    if (!fromUnicodeXML(*root, RecordFormat::olderFile))
        throw zrcommon::ZRException(L"Failed to parse properties from xml\n");
}

// The system mask applies only while the flag is on and the mask is not empty; otherwise the
// record's own mask is used, so an empty cache never reaches the formatting code.
std::wstring Properties::getDateMask() const
{
    return use_system_datetime_format && !m_sSystemDateMask.empty() ? m_sSystemDateMask : date_mask;
}

std::wstring Properties::getTimeMask() const
{
    return use_system_datetime_format && !m_sSystemTimeMask.empty() ? m_sSystemTimeMask : time_mask;
}

std::wstring Properties::getDateTimeMask() const
{
    // The two masks are chosen separately and joined by one space: "Y-m-d" and "H:i" give "Y-m-d
    // H:i".
    return zrplatform::formatString(L"%s%c%s", getDateMask().c_str(), L' ', getTimeMask().c_str());
}

wchar_t Properties::getDecimalPoint() const
{
    // The system's separator is asked for at each call, whereas the system masks are those cached
    // by setUseSystemDateTimeFormat.
    return use_system_dec_point ? zrcommon::ZRAppUtils::getDecimalSeparator() : decimal_point;
}

std::wstring Properties::getCreationDateText(const std::wstring& mask) const
{
    return storedDateToText(creation_date, mask);
}

// The constructor already fills creation_date, so in a new object the answer hangs on
// database_guid.
bool Properties::hasCreationDateAndGuid() const { return !creation_date.empty() && !database_guid.empty(); }

const std::wstring& Properties::getFilesPassword()
{
    // as_const selects the overload below; without it this function would call itself without end.
    // The default is stored so that a reference to a member can be returned.
    if (files_pass.empty())
        files_pass = std::as_const(*this).getFilesPassword();
    return files_pass;
}

// Returns by value and leaves files_pass empty, so a later change of the settings' default still
// shows through a const object.
std::wstring Properties::getFilesPassword() const
{
    return files_pass.empty() ? getSettings().default_files_password : files_pass;
}

// Switching on takes the locale's formats as the system masks. When they cannot be converted, the line is
// logged and the previous system masks stay in force; without any, the flag goes off, so that the program's
// own masks are used rather than empty ones.
void Properties::setUseSystemDateTimeFormat(bool use)
{
    use_system_datetime_format = use;
    if (!use)
        return;
    std::wstring dateMask;
    std::wstring timeMask;
    // Both masks are fetched into locals and replaced together, so a date mask is never paired
    // with a time mask from an earlier system format.
    if (getSystemDateTimeMasks(&dateMask, &timeMask)) {
        m_sSystemDateMask = dateMask;
        m_sSystemTimeMask = timeMask;
        return;
    }
    ZRLogPrint(LOG_ERROR, "Cannot obtatin internal date/time mask from the system mask.");
    if (m_sSystemDateMask.empty() || m_sSystemTimeMask.empty())
        use_system_datetime_format = false;
}

// Hands out the present mask and moves the stored one on by a bit: with max_mask at binary 100 the
// caller gets 100 and 1000 is kept for the next call. The properties must be saved afterwards, or
// the same mask is handed out again once the database is reopened.
zrcommon::ZRBitMask Properties::takeNextMask()
{
    const zrcommon::ZRBitMask next = max_mask;
    max_mask.shiftLeft(1);
    return next;
}

} // namespace dataengine
