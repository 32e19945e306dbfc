/*
 * Checks how the settings of a database are written, read back and compared, and how they follow
 * the system locale. The same settings pass through the current XML record, an older XML format,
 * an encrypted archive string and the encrypted column of a database row. A sample object and its
 * exact record text serve as the fixed pair that the tests compare against or alter one child at a
 * time. Results also depend on three things outside the object: the installed test locale, the
 * file version set on the open database and the default files password in the services.
 */
#include <gtest/gtest.h>

#include "TestDatabase.h"
#include "TestServices.h"
#include "common/UTF8Conversion.h"
#include "common/XMLHelpers.h"
#include "common/ZRLog.h"
#include "common/crypt/ZRArchive.h"
#include "common/ZRException.h"
#include "dataengine/Properties.h"
#include "dataengine/ValueParsing.h"
#include "platform/FilePath.h"
#include "zrdb/ZRRecordContextScope.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <unistd.h>
#include <utility>


using namespace dataengine;
using zrcommon::ZRBitMask;
using zrplatform::XMLNode;

namespace {

// The members are constructed before SetUp runs, so the test database is built before this locale
// is installed. Objects made in a test body see dd.MM.yyyy and HH:mm, which convert to D.M.Y and
// H:i.
class PropertiesTest : public testing::Test {
protected:
    void SetUp() override { test::TestLocale::install(L"dd.MM.yyyy", L"HH:mm"); }
    void TearDown() override { test::TestLocale::uninstall(); }

    static std::wstring write(Properties& properties)
    {
        XMLNode root = XMLNode::createXMLTopNode(L"properties");
        properties.toUnicodeXML(root);
        return zrcommon::xmlToString(root);
    }

    // A record as written, with one child taken out or replaced.
    static XMLNode recordWith(Properties& properties, const std::wstring& child, const std::wstring& replacement)
    {
        std::wstring xml = write(properties);
        // Finds a child whose opening tag has no attributes, so the fonts cannot be replaced this
        // way. The child must be in the written record: if it is not, start is npos and the
        // replace below throws.
        const size_t start = xml.find(L"<" + child + L">");
        const std::wstring closing = L"</" + child + L">";
        const size_t end = xml.find(closing, start);
        // The replaced span runs from the opening tag through the closing one: for max_id that is
        // 8 + 10 + 9 = 27 characters. An empty replacement takes the child out altogether.
        xml.replace(start, end + closing.size() - start, replacement);
        return XMLNode::parseString(xml);
    }

    test::TestServices m_Services;
    test::TestDatabase m_Database;
};

// Must stay in step with kSampleRecord, field for field. Several values are chosen to expose a
// lossy round trip, such as a negative period, a non-ASCII password and the largest 32-bit max_id,
// which would turn into -1 if it were handled as signed.
Properties sample()
{
    Properties p;
    p.setUseSystemDateTimeFormat(false);
    p.use_system_dec_point = false;
    p.date_mask = L"D.M.Y";
    p.time_mask = L"h:i t";
    p.decimal_point = L',';
    p.csv_separator = L';';
    p.alarm_postpone_period = -5;
    p.creation_date = L"29990240&-1894158336";
    p.database_guid = L"{0F8FAD5B-D9CB-469F-A165-70867728950E}";
    p.max_id = 4294967295u;
    p.max_mask = ZRBitMask(std::wstring(L"1000"));
    // The last two arguments are whole word and match case, in that order; the record below has
    // them as whole_word_only 0 and match_case 1.
    p.search_data = SearchData(2, L"x", false, true);
    p.files_pass = L"s\u00E9cret";
    p.labels_font.lfItalic = 1;
    return p;
}

// Compared character by character, so child order, tabs, line ends and the escaped ampersand in
// creation_date all count. The row test also expects this text after decryption, so a change in
// the writer affects both tests.
const wchar_t* const kSampleRecord =
    L"<properties>\n"
    L"\t<alarm_postpone_period>-5</alarm_postpone_period>\n"
    L"\t<date_mask>D.M.Y</date_mask>\n"
    L"\t<time_mask>h:i t</time_mask>\n"
    L"\t<decimal_point>,</decimal_point>\n"
    L"\t<controls_font face_name=\"Arial\" height=\"-12\" width=\"0\" escapement=\"0\" orientation=\"0\" weight=\"0\" "
    L"italic=\"0\" underline=\"0\" strikeout=\"0\" charset=\"0\" out_precision=\"0\" clip_precision=\"0\" quality=\"0\" "
    L"pitch_and_family=\"0\"/>\n"
    L"\t<labels_font face_name=\"Arial\" height=\"-11\" width=\"0\" escapement=\"0\" orientation=\"0\" weight=\"700\" "
    L"italic=\"1\" underline=\"0\" strikeout=\"0\" charset=\"0\" out_precision=\"0\" clip_precision=\"0\" quality=\"0\" "
    L"pitch_and_family=\"0\"/>\n"
    L"\t<lists_font face_name=\"Arial\" height=\"-12\" width=\"0\" escapement=\"0\" orientation=\"0\" weight=\"0\" "
    L"italic=\"0\" underline=\"0\" strikeout=\"0\" charset=\"0\" out_precision=\"0\" clip_precision=\"0\" quality=\"0\" "
    L"pitch_and_family=\"0\"/>\n"
    L"\t<trees_font face_name=\"Arial\" height=\"-11\" width=\"0\" escapement=\"0\" orientation=\"0\" weight=\"700\" "
    L"italic=\"0\" underline=\"0\" strikeout=\"0\" charset=\"0\" out_precision=\"0\" clip_precision=\"0\" quality=\"0\" "
    L"pitch_and_family=\"0\"/>\n"
    L"\t<search_data>\n"
    L"\t\t<data_type>2</data_type>\n"
    L"\t\t<match_case>1</match_case>\n"
    L"\t\t<value>x</value>\n"
    L"\t\t<whole_word_only>0</whole_word_only>\n"
    L"\t\t<cats_mask></cats_mask>\n"
    L"\t</search_data>\n"
    L"\t<creation_date>29990240&amp;-1894158336</creation_date>\n"
    L"\t<database_guid>{0F8FAD5B-D9CB-469F-A165-70867728950E}</database_guid>\n"
    L"\t<max_id>4294967295</max_id>\n"
    L"\t<max_mask>1000</max_mask>\n"
    L"\t<csv_separator>;</csv_separator>\n"
    L"\t<use_system_datetime_format>0</use_system_datetime_format>\n"
    L"\t<use_system_dec_point>0</use_system_dec_point>\n"
    L"\t<files_pass>s\u00E9cret</files_pass>\n"
    L"</properties>\n";

TEST_F(PropertiesTest, WritesTheStoredRecord)
{
    Properties p = sample();
    EXPECT_EQ(write(p), kSampleRecord);
}

TEST_F(PropertiesTest, ReadsTheStoredRecordBack)
{
    Properties read;
    ASSERT_TRUE(read.fromUnicodeXML(XMLNode::parseString(kSampleRecord)));
    const Properties expected = sample();
    // Equality leaves out max_id, max_mask, search_data and files_pass, so a loss in those would
    // pass here; that is why they are checked one by one below.
    EXPECT_EQ(read, expected);
    EXPECT_EQ(read.max_id, 4294967295u);
    EXPECT_EQ(read.max_mask, expected.max_mask);
    EXPECT_EQ(read.files_pass, L"s\u00E9cret");
    EXPECT_FALSE(read.needsSavingAfterLoad());
    EXPECT_EQ(read.search_data.data_type, 2);
    EXPECT_EQ(read.getDecimalPoint(), L',');
    EXPECT_EQ(read.getDateTimeMask(), L"D.M.Y h:i t");
}

TEST_F(PropertiesTest, ANewDatabaseTakesTheLocaleFormatsWhenTheyConvert)
{
    // A new object reads the locale while it is constructed and turns the locale formats on if
    // both pictures convert. Switching them off brings back the internal masks Y-m-d and H:i.
    Properties p;
    EXPECT_TRUE(p.use_system_datetime_format);
    EXPECT_EQ(p.getDateTimeMask(), L"D.M.Y H:i");
    EXPECT_EQ(p.files_pass, m_Services.settings.default_files_password);
    EXPECT_EQ(p.getCreationDateText(L"Y").size(), 4u);
    p.setUseSystemDateTimeFormat(false);
    EXPECT_EQ(p.getDateTimeMask(), L"Y-m-d H:i");

    test::TestLocale::install(L"dddd", L"HH:mm");
    Properties withoutLocale;
    EXPECT_FALSE(withoutLocale.use_system_datetime_format);
    EXPECT_EQ(withoutLocale.getDateTimeMask(), L"Y-m-d H:i");
}

TEST_F(PropertiesTest, SwitchingToLocaleFormatsThatDoNotConvert)
{
    // With system masks known from before, they stay in force.
    Properties p;
    // Changed after p was constructed, so p still holds the masks it took from the first locale.
    // The object q further down is constructed under this locale and has none to fall back on.
    test::TestLocale::install(L"dddd", L"HH:mm");
    p.setUseSystemDateTimeFormat(true);
    EXPECT_TRUE(p.use_system_datetime_format);
    EXPECT_EQ(p.getDateMask(), L"D.M.Y");

    // Without any, the option goes off rather than leaving empty masks in force.
    Properties q;
    EXPECT_FALSE(q.use_system_datetime_format);
    q.setUseSystemDateTimeFormat(true);
    EXPECT_FALSE(q.use_system_datetime_format);
    EXPECT_EQ(q.getDateMask(), L"Y-m-d");
}

TEST_F(PropertiesTest, OptionalChildren)
{
    // The sample has both flags off and a semicolon as separator, so each case shows the effect of
    // a single altered child. An absent date/time flag ends up off although a new object starts
    // with it on, whereas an absent decimal point flag ends up on. Texts such as x and -1 count as
    // on, and an empty separator gives a comma just as a missing one does.
    Properties source = sample();
    struct Case {
        const wchar_t* child;
        const wchar_t* replacement;
        bool useSystemDateTime;
        bool useSystemDecPoint;
        wchar_t csvSeparator;
    };
    // The object read into is new: locale formats on, locale decimal point on, separator ','.
    const Case cases[] = {
        {L"use_system_datetime_format", L"", false, false, L';'},
        {L"use_system_datetime_format", L"<use_system_datetime_format>1</use_system_datetime_format>", true, false, L';'},
        {L"use_system_datetime_format", L"<use_system_datetime_format>x</use_system_datetime_format>", true, false, L';'},
        {L"use_system_dec_point", L"", false, true, L';'},
        {L"use_system_dec_point", L"<use_system_dec_point>-1</use_system_dec_point>", false, true, L';'},
        {L"csv_separator", L"", false, false, L','},
        {L"csv_separator", L"<csv_separator></csv_separator>", false, false, L','},
    };
    for (const Case& c : cases) {
        Properties read;
        ASSERT_TRUE(read.fromUnicodeXML(recordWith(source, c.child, c.replacement))) << zrcommon::toUTF8(c.child);
        EXPECT_EQ(read.use_system_datetime_format, c.useSystemDateTime) << zrcommon::toUTF8(c.replacement);
        EXPECT_EQ(read.use_system_dec_point, c.useSystemDecPoint) << zrcommon::toUTF8(c.replacement);
        EXPECT_EQ(read.csv_separator, c.csvSeparator) << zrcommon::toUTF8(c.replacement);
    }
}

TEST_F(PropertiesTest, LocaleFormatsThatNoLongerConvertAreSwitchedOffOnReading)
{
    Properties source = sample();
    const XMLNode record = recordWith(source, L"use_system_datetime_format",
                                      L"<use_system_datetime_format>1</use_system_datetime_format>");
    // The record asks for locale formats, but this date picture has no mask. Reading still
    // succeeds: the flag goes off and the record's own D.M.Y is in force.
    test::TestLocale::install(L"dddd", L"HH:mm");
    Properties read;
    ASSERT_TRUE(read.fromUnicodeXML(record));
    EXPECT_FALSE(read.use_system_datetime_format);
    EXPECT_EQ(read.getDateMask(), L"D.M.Y");
}

TEST_F(PropertiesTest, LocaleFormatsThatDoNotConvertAreLogged)
{
    // The process id in the name keeps test runs going on at the same time from writing to the
    // same file.
    const std::filesystem::path log =
        std::filesystem::temp_directory_path() / ("fwk_properties_" + std::to_string(getpid()) + ".log");
    ZRLogCreate();
    ZRLogAddFile(1, log.string(), 2);
    ZRLogAddCategory(10002, "ERROR");
    ZRLogAddCategory(10003, "WARNING");
    // Errors and warnings both go to file 1, since the test looks for one line of each kind.
    ZRLogRouteCategory(10002, 1);
    ZRLogRouteCategory(10003, 1);

    Properties source = sample();
    const XMLNode record = recordWith(source, L"use_system_datetime_format",
                                      L"<use_system_datetime_format>1</use_system_datetime_format>");
    // Here the date picture and the time picture both fail to convert, and the expected warning
    // quotes the two together. The test looks for each line anywhere in the log and does not
    // establish which of the calls below wrote it.
    test::TestLocale::install(L"dddd", L"H:mm");
    Properties read;
    read.fromUnicodeXML(record);
    read.setUseSystemDateTimeFormat(true);
    // Logging has to end before the file is read and removed below.
    ZRLogDestroy();

    std::stringstream text;
    text << std::ifstream(log).rdbuf();
    std::filesystem::remove(log);
    const std::string lines = text.str();
    EXPECT_NE(lines.find("WARNING] Unsupported system date/time format (dddd H:mm). Switching to internal date/time "
                         "format.\n"),
              std::string::npos)
        << lines;
    EXPECT_NE(lines.find("ERROR] Cannot obtatin internal date/time mask from the system mask.\n"), std::string::npos)
        << lines;
}

TEST_F(PropertiesTest, ARecordWithoutFilesPasswordGetsTheConfiguredDefault)
{
    Properties source = sample();
    for (const wchar_t* replacement : {L"", L"<files_pass></files_pass>"}) {
        Properties read;
        // A preset value shows that reading puts the default in place of the old password instead
        // of leaving it. A missing child and an empty one are treated alike, and both mark the
        // object as needing a save.
        read.files_pass = L"other";
        ASSERT_TRUE(read.fromUnicodeXML(recordWith(source, L"files_pass", replacement)));
        EXPECT_EQ(read.files_pass, m_Services.settings.default_files_password);
        EXPECT_TRUE(read.needsSavingAfterLoad());
    }
    Properties emptied = sample();
    emptied.files_pass.clear();
    // The const call comes first because the non-const one also stores the default in files_pass;
    // after that the field is no longer empty and the const fallback would go untested.
    EXPECT_EQ(std::as_const(emptied).getFilesPassword(), m_Services.settings.default_files_password);
    EXPECT_EQ(emptied.getFilesPassword(), m_Services.settings.default_files_password);
    EXPECT_EQ(emptied.files_pass, m_Services.settings.default_files_password);
}

TEST_F(PropertiesTest, RequiredChildrenDependOnTheFileVersion)
{
    Properties source = sample();
    struct Case {
        const char* version;
        const wchar_t* child;
        // Owns its text because the mask helper returns temporary strings; a plain pointer to one
        // would dangle once the table is built.
        std::wstring replacement;
        bool reads;
    };
    // Masks of 64 characters read; a longer one reads as a damaged record.
    const auto mask = [](const wchar_t* child, size_t length) {
        return std::wstring(L"<") + child + L">" + std::wstring(length, L'Y') + L"</" + child + L">";
    };
    // With the current version, numbers must be whole: 2x and a lone minus sign make the read
    // fail, as does an empty mask. Version 0201 accepts a record without max_id or database_guid,
    // while 0300 already requires max_id.
    const Case cases[] = {
        {"0400", L"date_mask", mask(L"date_mask", 64), true},
        {"0400", L"date_mask", mask(L"date_mask", 65), false},
        {"0400", L"time_mask", mask(L"time_mask", 64), true},
        {"0400", L"time_mask", mask(L"time_mask", 65), false},
        {"0400", L"alarm_postpone_period", L"", false},
        {"0400", L"alarm_postpone_period", L"<alarm_postpone_period>2x</alarm_postpone_period>", false},
        {"0400", L"alarm_postpone_period", L"<alarm_postpone_period>-</alarm_postpone_period>", false},
        {"0400", L"date_mask", L"<date_mask></date_mask>", false},
        {"0400", L"time_mask", L"", false},
        {"0400", L"decimal_point", L"<decimal_point></decimal_point>", false},
        {"0400", L"search_data", L"", false},
        {"0400", L"max_id", L"", false},
        {"0400", L"max_id", L"<max_id>x</max_id>", false},
        {"0400", L"creation_date", L"", false},
        {"0400", L"database_guid", L"", false},
        {"0400", L"max_mask", L"", false},
        {"0201", L"max_id", L"", true},
        {"0201", L"database_guid", L"", true},
        {"0300", L"max_id", L"", false},
    };
    for (const Case& c : cases) {
        // The version is taken from the open database and not from the record, so it must be set
        // before each read.
        m_Database.setFileVersion(c.version);
        Properties read;
        EXPECT_EQ(read.fromUnicodeXML(recordWith(source, c.child, c.replacement)), c.reads)
            << c.version << " " << zrcommon::toUTF8(c.child) << " " << zrcommon::toUTF8(c.replacement);
    }

    // Fonts: required from 2.1 on, not looked at before.
    std::wstring withoutFonts = write(source);
    // Fonts are elements with attributes and no closing tag, so they are cut out by hand, from the
    // leading tab through the three characters that end the line.
    for (const wchar_t* font : {L"\t<controls_font ", L"\t<labels_font ", L"\t<lists_font ", L"\t<trees_font "}) {
        const size_t start = withoutFonts.find(font);
        withoutFonts.erase(start, withoutFonts.find(L"/>\n", start) + 3 - start);
    }
    m_Database.setFileVersion("0201");
    Properties read;
    EXPECT_FALSE(read.fromUnicodeXML(XMLNode::parseString(withoutFonts)));
    m_Database.setFileVersion("0200");
    EXPECT_TRUE(read.fromUnicodeXML(XMLNode::parseString(withoutFonts)));
}

TEST_F(PropertiesTest, OlderFormatElement)
{
    // At this version max_id, creation_date, database_guid and the fonts are all part of the
    // record, so the sample text below carries them.
    m_Database.setFileVersion("0300");
    const auto font = [](const std::string& name, const char* height, const char* weight) {
        return "<" + name + " face_name=\"Tahoma\" height=\"" + height
            + "\" width=\"0\" escapement=\"0\" orientation=\"0\" weight=\"" + weight
            + "\" italic=\"0\" underline=\"0\" strikeout=\"0\" charset=\"0\" out_precision=\"0\" "
              "clip_precision=\"0\" quality=\"0\" pitch_and_family=\"0\"/>";
    };
    // The font numbers are deliberately untidy: -12px reads as -12, a leading space before -11 is
    // skipped and 700.0 reads as 700.
    const std::string older =
        "<properties><alarm_postpone_period>7</alarm_postpone_period><date_mask>D-M-Y</date_mask>"
        "<time_mask>H:i</time_mask><decimal_point>,</decimal_point>"
        "<search_data><data_type>0</data_type><match_case>0</match_case><value/><whole_word_only>0</whole_word_only>"
        "<cats_mask>1</cats_mask></search_data>"
        + font("controls_font", "-12px", "400") + font("lists_font", "-12", "400")
        + font("labels_font", " -11", "700.0") + font("trees_font", "-11", "700")
        + "<max_id>12</max_id><creation_date>29990240&amp;-1894158336</creation_date>"
          "<database_guid>{G}</database_guid></properties>";
    // The parse result is dereferenced unchecked, so the text passed in must be well-formed XML;
    // the failures tested below come from its content.
    const auto olderRecord = [](const std::string& text) { return *parseOlderRecord(zrcommon::fromUTF8(text)); };
    Properties read;
    // Set to something other than the default comma, to show that a read keeps the separator when
    // the older record has none.
    read.csv_separator = L';';
    ASSERT_TRUE(read.fromUnicodeXML(olderRecord(older), RecordFormat::olderFile));
    EXPECT_EQ(read.alarm_postpone_period, 7);
    EXPECT_EQ(read.date_mask, L"D-M-Y");
    EXPECT_EQ(read.decimal_point, L',');
    EXPECT_EQ(read.labels_font.getFaceName(), L"Tahoma");
    EXPECT_EQ(read.labels_font.lfWeight, 700);
    EXPECT_EQ(read.labels_font.lfHeight, -11);
    EXPECT_EQ(read.controls_font.lfHeight, -12); // its numbers are the decimal number at the start of the text
    EXPECT_EQ(read.max_id, 12u);
    EXPECT_EQ(read.database_guid, L"{G}");
    EXPECT_EQ(read.search_data.cats_mask.getMask(), L"1");
    EXPECT_EQ(read.csv_separator, L';'); // not in the older record

    std::string text = older;
    text.erase(text.find("<database_guid>"), std::string("<database_guid>{G}</database_guid>").size());
    EXPECT_FALSE(read.fromUnicodeXML(olderRecord(text), RecordFormat::olderFile));

    // Its counts carry no sign.
    text = older;
    // The first match is the alarm period, the only 7 standing alone in an element. Unlike the
    // font numbers, which are read leniently, a count with a plus sign fails the whole record.
    text.replace(text.find(">7<"), 3, ">+7<");
    EXPECT_FALSE(read.fromUnicodeXML(olderRecord(text), RecordFormat::olderFile));
}

TEST_F(PropertiesTest, OlderFormatStreamHoldsOneEncryptedXmlString)
{
    const auto record = [](const std::string& dateMask) {
        return "<properties><alarm_postpone_period>7</alarm_postpone_period><date_mask>" + dateMask + "</date_mask>"
        "<time_mask>H:i</time_mask><decimal_point>.</decimal_point>"
        "<search_data><data_type>0</data_type><match_case>0</match_case><value/><whole_word_only>0</whole_word_only>"
        "<cats_mask/></search_data></properties>";
    };
    // The record above has no fonts, max_id, creation_date or database_guid, and this version
    // reads it without them.
    m_Database.setFileVersion("0200");
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("fwk_old_properties_" + std::to_string(getpid()));

    struct Case {
        std::wstring stored;
        const wchar_t* error; // empty: reads
        const wchar_t* dateMask = L"";
    };
    // The two failures differ in stage: the first text is not well-formed XML, while the second
    // parses but lacks the required children.
    const Case cases[] = {
        {zrcommon::fromUTF8(record("D-M-Y").c_str()), L"", L"D-M-Y"},
        {zrcommon::fromUTF8(record("D&#xE9;M-Y").c_str()), L"", L"D\u00e9M-Y"}, // the record is UTF-8
        {L"<properties><date_mask>", L"Failed to parse properties xml\n"},
        {L"<properties/>", L"Failed to parse properties from xml\n"},
    };
    for (const Case& c : cases) {
        {
            // The inner block ends the life of the writing archive and file before the same path
            // is opened for reading.
            zrplatform::CFile file;
            ASSERT_TRUE(file.Open(zrplatform::fromFilePath(path),
                                  zrplatform::CFile::modeCreate | zrplatform::CFile::modeWrite));
            zrcrypt::ZRArchive ar(&file, zrplatform::CArchive::store);
            ar.setPassword(L"pw");
            ar << c.stored;
            ar.Close();
        }
        zrplatform::CFile file;
        ASSERT_TRUE(file.Open(zrplatform::fromFilePath(path), zrplatform::CFile::modeRead));
        zrcrypt::ZRArchive ar(&file, zrplatform::CArchive::load);
        // Must be the password used for writing, and must be set before serialize reads the
        // string.
        ar.setPassword(L"pw");
        Properties read;
        try {
            read.serialize(ar);
            // Catches a missing exception: if a case expects an error but serialize returns, its
            // non-empty text differs from the empty one here. The reverse is covered in the
            // handler, where an unexpected message is compared with an empty text.
            EXPECT_EQ(std::wstring(c.error), L"");
            EXPECT_EQ(read.alarm_postpone_period, 7);
            EXPECT_EQ(read.date_mask, c.dateMask);
        } catch (const zrcommon::ZRException& e) {
            EXPECT_EQ(e.message, c.error);
        }
    }
    std::filesystem::remove(path);
}

TEST_F(PropertiesTest, EqualityLeavesOutCountersSearchDataAndPassword)
{
    const Properties a = sample();
    Properties b = sample();
    b.max_mask = ZRBitMask(std::wstring(L"1"));
    b.max_id = 1;
    b.search_data = SearchData();
    b.files_pass = L"other";
    EXPECT_EQ(a, b);
    b.csv_separator = L',';
    EXPECT_NE(a, b);
    // Starts again from the sample so that the italic flag is the only difference; otherwise the
    // changed separator alone would make the objects unequal.
    b = sample();
    b.labels_font.lfItalic = 0;
    EXPECT_NE(a, b);
}

TEST_F(PropertiesTest, TheStoredRowIsTheEncryptedRecord)
{
    // Puts the record key in force for both writing and loading, so the scope has to last until
    // the end of the test.
    zrdb::ZRRecordContextScope scope(std::make_shared<zrdb::ZRRecordCipher>(L"pw"));
    Properties stored = sample();
    std::wstring query;
    // The result is the number of placeholders in the query, here 1, and parameters are counted
    // from 1.
    ASSERT_EQ(stored.getUpdateQuery(query, true, false), 1);
    EXPECT_EQ(query, L"INSERT INTO t6(data,sql_id) VALUES(?,0);");
    const zrcommon::ZRByteBuffer column = stored.getParamToBind(1).getBLOBBuffer();
    // Decrypts with a separate cipher made from the same key, so the column is checked without
    // going through the loading code.
    EXPECT_EQ(zrdb::ZRRecordCipher(L"pw").decryptToString(column), kSampleRecord);

    test::LoadedRow<Properties> row(column);
    Properties loaded;
    ASSERT_TRUE(loaded.initialize(&row));
    EXPECT_EQ(loaded, stored);
    EXPECT_EQ(loaded.max_id, stored.max_id);
    EXPECT_EQ(loaded.files_pass, stored.files_pass);
}

TEST_F(PropertiesTest, TakeNextMask)
{
    Properties p;
    p.max_mask = ZRBitMask(std::wstring(L"100"));
    // The mask handed out is the old maximum, and the stored one then moves on by one position:
    // 100 is returned and 1000 remains.
    EXPECT_EQ(p.takeNextMask().getMask(), L"100");
    EXPECT_EQ(p.max_mask.getMask(), L"1000");
}

} // namespace
