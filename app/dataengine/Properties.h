#pragma once
// The settings record of one database: how dates, times and decimal numbers are shown and read, the four
// fonts of the views, the saved search criteria, the alarm reminder period, the CSV separator, the database's
// identity, the counters for new ids and category masks, and the password of the attached files.
// Stored as one encrypted XML document in table t6.
#include <string>

#include "common/ZRBitMask.h"
#include "common/ZRByteBuffer.h"
#include "dataengine/FontSetting.h"
#include "dataengine/RecordFormat.h"
#include "dataengine/SearchData.h"
#include "platform/XMLNode.h"
#include "zrdb/ZRSQLXMLDataItem.h"

namespace zrcrypt {
class ZRArchive;
}

namespace dataengine {

class Properties : public zrdb::ZRSQLXMLDataItem {
    ZR_DECLARE_DYNCREATE(Properties)

public:
    // The defaults of a new database.
    Properties();
    Properties(const Properties& other) = default;
    Properties& operator=(const Properties& other) = default;
    // Moved where a copy is done with: a text of any length then changes hands without being copied.
    Properties(Properties&& other) = default;
    Properties& operator=(Properties&& other) = default;
    ~Properties() override = default;

    // Equal in everything the user sets; system masks, search data, counters and files password are not compared.
    bool operator==(const Properties& other) const;
    bool operator!=(const Properties& other) const { return !(*this == other); }

    bool initialize(const zrdb::ZRSQLObject* other) override;
    int getUpdateQuery(std::wstring& query, bool store, bool count) override;

    // The database record: the children of the element "properties". The older single-file format's element
    // has fewer children and counts without a sign.
    void toUnicodeXML(zrplatform::XMLNode& element);
    bool fromUnicodeXML(const zrplatform::XMLNode& element, RecordFormat format = RecordFormat::database);
    // Loading: reads the older format's properties, one encrypted XML string (ZRException when it is no
    // XML or not a properties element). The program never writes that format.
    void serialize(zrcrypt::ZRArchive& ar);

    // The masks in force: the locale's when use_system_datetime_format is set, else the program's own.
    std::wstring getDateMask() const;
    std::wstring getTimeMask() const;
    // Date mask, one blank, time mask: the mask of every date/time value.
    std::wstring getDateTimeMask() const;
    wchar_t getDecimalPoint() const;
    std::wstring getCreationDateText(const std::wstring& mask) const;
    // A database without either is a template.
    bool hasCreationDateAndGuid() const;
    // Never empty: an empty password is replaced by the configured default, which the next save stores.
    const std::wstring& getFilesPassword();
    // The same password, for properties that are only read.
    std::wstring getFilesPassword() const;
    // True when the record read had no files password of its own, so it must be saved again to keep one.
    bool needsSavingAfterLoad() const override { return m_bFilesPassDefaulted; }

    // Switching on takes the locale's formats into use; see the source for what happens when they do not
    // convert.
    void setUseSystemDateTimeFormat(bool use);
    void setAlarmPostponePeriod(int minutes) { alarm_postpone_period = minutes; }
    void setSearchData(const SearchData& data) { search_data = data; }
    // The mask for the next new category; max_mask moves one place up.
    zrcommon::ZRBitMask takeNextMask();

    std::wstring date_mask = L"Y-m-d";
    std::wstring time_mask = L"H:i";
    SearchData search_data;
    wchar_t decimal_point = L'.';
    int alarm_postpone_period = 2; // minutes
    FontSetting controls_font;
    FontSetting labels_font;
    FontSetting lists_font;
    FontSetting trees_font;
    std::wstring database_guid;
    std::wstring creation_date; // stored date/time text, empty = none
    unsigned int max_id = 0;
    zrcommon::ZRBitMask max_mask{std::wstring(L"1")};
    wchar_t csv_separator = L',';
    bool use_system_datetime_format = false;
    bool use_system_dec_point = true;
    std::wstring files_pass;

protected:
    bool initialize() override;
    std::wstring getTableName() const override { return L"t6"; }

private:
    void readDatabaseOnlySettings(const zrplatform::XMLNode& element);
    void readFilesPassword(const zrplatform::XMLNode& element);

    // Mutable: a loaded row hands its record over to the object made of it.
    mutable zrcommon::ZRByteBuffer m_Chunk;
    std::wstring m_sSystemDateMask;
    std::wstring m_sSystemTimeMask;
    bool m_bFilesPassDefaulted = false;
};

} // namespace dataengine
