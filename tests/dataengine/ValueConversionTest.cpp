/*
 * Checks how field texts are validated, converted from one field type to another, and turned from
 * their stored into their shown form and back. The larger tests are tables of inputs and expected
 * results, with one loop that passes the rows to the function under test. The fixture pins what
 * the results depend on: the database holds the masks and the decimal point, and the clock gives
 * the date and time that stand in for texts that cannot be converted. convertValue is handed a
 * format of its own as well.
 */
#include "dataengine/ValueConversion.h"

#include "common/ZRException.h"

#include "ValueTestDatabase.h"
#include "dataengine/Alarm.h"
#include "dataengine/FieldTypes.h"

#include <gtest/gtest.h>

using namespace dataengine;
using enginetest::makeSystemTime;

namespace {

class ValueConversionTest : public ::testing::Test {
protected:
    // The source of 2026-3-5 and 07:04 in the expected results. The clock's destructor takes the
    // source away again, so the fixed time does not reach other tests.
    void SetUp() override { clock.setLocal(makeSystemTime(2026, 3, 5, 7, 4)); }

    enginetest::ValueTestDatabase database;
    enginetest::FixedClock clock;
};

TEST_F(ValueConversionTest, Validation)
{
    // The alarm row needs a text that can be read as an alarm but holds a periodicity that is
    // refused; toString() supplies it in the table.
    Alarm badAlarm;
    badAlarm.periodicity = 7;
    const std::wstring notAnInteger = L"Value '%s' in field 'Amount' is not an integer";
    const std::wstring notAFloat = L"Value '%s' in field 'Amount' is not a floating point number.\n"
                                   L"(Verify the value, make sure a proper decimal point character is used.)";
    // The float check wants a digit before the decimal point but none after it, so 1. passes and
    // .5 does not. An empty text is refused as an integer yet accepted for an image or an alarm. A
    // day that does not exist, such as 2026-02-30, is refused, and so is a date/time without its
    // time.
    const struct {
        std::wstring text;
        int type;
        const wchar_t* message; // null: accepted; "%s" stands for the text
    } cases[] = {
        {L"-12", TYPE_INTEGER, nullptr},
        {L"+7", TYPE_INTEGER, nullptr},
        {L"2147483647", TYPE_INTEGER, nullptr},
        {L"-2147483648", TYPE_INTEGER, nullptr},
        {L"2147483648", TYPE_INTEGER, nullptr}, // the check counts no digits
        {L"-", TYPE_INTEGER, nullptr},          // a sign alone passes the character check
        {L"", TYPE_INTEGER, notAnInteger.c_str()},
        {L"12a", TYPE_INTEGER, notAnInteger.c_str()},
        {L"1.5", TYPE_FLOAT, nullptr},
        {L"-1.5", TYPE_FLOAT, nullptr},
        {L"1.", TYPE_FLOAT, nullptr},
        {L"42", TYPE_FLOAT, nullptr},
        {L".5", TYPE_FLOAT, notAFloat.c_str()},
        {L"1.2.3", TYPE_FLOAT, nullptr}, // the check counts no points
        {L"x1", TYPE_FLOAT, notAFloat.c_str()},
        {L"1,5", TYPE_FLOAT, notAFloat.c_str()},
        {L"2026-3-5", TYPE_DATE, nullptr},
        {L"2026-02-30", TYPE_DATE,
         L"Value '%s' in field 'Amount' is not a date.\nMake sure you are using the proper date/time format."},
        {L"2026-3-5 07:04", TYPE_DATETIME, nullptr},
        {L"2026-3-5", TYPE_DATETIME,
         L"Value '%s' in field 'Amount' is not a date/time.\nMake sure you are using the proper date/time format."},
        {L"12", TYPE_IMAGE, nullptr},
        {L"", TYPE_IMAGE, nullptr},
        {L"-1", TYPE_IMAGE, L"Error in an image field 'Amount', the identifier of the image is not valid."},
        {L"", TYPE_ALARM, nullptr},
        {badAlarm.toString(), TYPE_ALARM, L"Error in alarm field 'Amount': Periodicity is not selected!"},
        {L"anything", TYPE_TEXT, nullptr},
        {L"anything", TYPE_FILE, nullptr},
        {L"anything", 8, L""},
        {L"anything", TYPE_ALL, L""},
    };
    const std::wstring fieldName = L"Amount";
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type);
        std::wstring message;
        // A null message and an empty one mean different things in the table: null is an accepted
        // value, while an empty text is a refusal that leaves no message, as for type 8 and
        // TYPE_ALL.
        EXPECT_EQ(c.message == nullptr, validateValue(c.text, c.type, &message, &fieldName));
        std::wstring expected = c.message ? c.message : L"";
        // Messages without the placeholder, such as the one for images, are compared as they
        // stand.
        if (const size_t at = expected.find(L"%s"); at != std::wstring::npos)
            expected.replace(at, 2, c.text);
        EXPECT_EQ(expected, message);
    }
}

TEST_F(ValueConversionTest, MessagesNeedTheFieldName)
{
    std::wstring message;
    // Without a field name the refused integer leaves the message empty, while the image check has
    // a wording that does without the name.
    EXPECT_FALSE(validateValue(L"x", TYPE_INTEGER, &message, nullptr));
    EXPECT_EQ(L"", message);
    EXPECT_FALSE(validateValue(L"x", TYPE_IMAGE, &message, nullptr));
    EXPECT_EQ(L"Error in an image field, the identifier of the image is not valid.", message);
    // Both pointers may be null when just the verdict is wanted.
    EXPECT_FALSE(validateValue(L"x", TYPE_FLOAT, nullptr, nullptr));
}

TEST_F(ValueConversionTest, FloatValidationUsesTheDatabaseDecimalPoint)
{
    // The property is changed after the database is set up and still takes effect. It replaces the
    // point rather than adding to it: 1.5 is now refused, and a digit is still needed before the
    // comma.
    database.properties.decimal_point = L',';
    EXPECT_TRUE(validateValue(L"1,5", TYPE_FLOAT, nullptr, nullptr));
    EXPECT_FALSE(validateValue(L"1.5", TYPE_FLOAT, nullptr, nullptr));
    EXPECT_FALSE(validateValue(L",5", TYPE_FLOAT, nullptr, nullptr));
}

TEST_F(ValueConversionTest, Conversion)
{
    const ConversionFormat dot(L"Y-m-d", L"Y-m-d H:i", L'.', L' ');
    // Differs from the format above in the decimal point alone.
    const ConversionFormat comma(L"Y-m-d", L"Y-m-d H:i", L',', L' ');
    // The fixture's clock written in these masks: m and d put no zero in front, H and i do.
    const std::wstring today = L"2026-3-5";
    const std::wstring now = L"2026-3-5 07:04";
    const struct {
        std::wstring text;
        int from;
        int to;
        // A reference, so the two formats have to outlive the table.
        const ConversionFormat& format;
        // The two results differ just for some empty texts: a required field gets 0, 0.0 or the
        // current time, another stays empty. The style does not matter for a text that cannot be
        // converted, where word becomes 1 and soon becomes today under both, nor for an empty
        // float made an integer, which stays empty.
        std::wstring required;    // the result for a field with the Required style
        std::wstring notRequired; // and without it
    } cases[] = {
        {L"12", TYPE_TEXT, TYPE_INTEGER, dot, L"12", L"12"},
        {L"word", TYPE_TEXT, TYPE_INTEGER, dot, L"1", L"1"},
        {L"+", TYPE_TEXT, TYPE_INTEGER, dot, L"+", L"+"},
        {L"", TYPE_TEXT, TYPE_INTEGER, dot, L"0", L""},
        {L"1.5", TYPE_TEXT, TYPE_FLOAT, dot, L"1.5", L"1.5"},
        {L"1.2.3", TYPE_TEXT, TYPE_FLOAT, dot, L"1.2.3", L"1.2.3"},
        {L"x1", TYPE_TEXT, TYPE_FLOAT, dot, L"1.0", L"1.0"},
        {L"", TYPE_TEXT, TYPE_FLOAT, dot, L"0.0", L""},
        {L"2026-1-9", TYPE_TEXT, TYPE_DATE, dot, L"2026-1-9", L"2026-1-9"},
        {L"soon", TYPE_TEXT, TYPE_DATE, dot, today, today},
        {L"soon", TYPE_TEXT, TYPE_DATETIME, dot, now, now},
        {L"", TYPE_TEXT, TYPE_DATE, dot, today, L""},
        {L"", TYPE_TEXT, TYPE_DATETIME, dot, now, L""},
        {L"7", TYPE_TEXT, TYPE_IMAGE, dot, L"", L""},
        {L"12", TYPE_INTEGER, TYPE_TEXT, dot, L"12", L"12"},
        {L"12", TYPE_INTEGER, TYPE_FLOAT, dot, L"12", L"12"},
        {L"5", TYPE_INTEGER, TYPE_DATE, dot, today, today},
        {L"5", TYPE_INTEGER, TYPE_DATETIME, dot, now, now},
        {L"", TYPE_INTEGER, TYPE_DATETIME, dot, now, L""},
        {L"5", TYPE_INTEGER, TYPE_ALARM, dot, L"", L""},
        {L"3.7", TYPE_FLOAT, TYPE_INTEGER, dot, L"3", L"3"},
        {L"-3.7", TYPE_FLOAT, TYPE_INTEGER, dot, L"-4", L"-4"},
        {L"3,7", TYPE_FLOAT, TYPE_INTEGER, comma, L"3", L"3"},
        {L"-3,7", TYPE_FLOAT, TYPE_INTEGER, comma, L"-4", L"-4"},
        {L"3.7", TYPE_FLOAT, TYPE_INTEGER, comma, L"3", L"3"}, // typed under another decimal point
        {L"3,7", TYPE_FLOAT, TYPE_TEXT, dot, L"3,7", L"3,7"},
        {L"99999999999.5", TYPE_FLOAT, TYPE_INTEGER, dot, L"2147483647", L"2147483647"},
        {L"", TYPE_FLOAT, TYPE_INTEGER, dot, L"", L""},
        {L"2.5", TYPE_FLOAT, TYPE_DATE, dot, today, today},
        {L"", TYPE_FLOAT, TYPE_DATE, dot, today, L""},
        {L"2026-3-5", TYPE_DATE, TYPE_TEXT, dot, L"2026-3-5", L"2026-3-5"},
        {L"", TYPE_DATE, TYPE_TEXT, dot, today, today},
        {L"", TYPE_DATETIME, TYPE_TEXT, dot, L"07:04", L"07:04"},
        {L"2026-3-5", TYPE_DATE, TYPE_INTEGER, dot, L"0", L"0"},
        {L"", TYPE_DATE, TYPE_FLOAT, dot, L"0.0", L"0.0"},
        {L"2026-3-5 07:04", TYPE_DATETIME, TYPE_DATE, dot, L"2026-3-5", L"2026-3-5"},
        {L"", TYPE_DATETIME, TYPE_DATE, dot, L"0000-0-0", L"0000-0-0"},
        {L"garbage", TYPE_DATETIME, TYPE_DATE, dot, L"0000-0-0", L"0000-0-0"},
        {L"2026-3-5", TYPE_DATE, TYPE_DATETIME, dot, L"2026-3-5 00:00", L"2026-3-5 00:00"},
        {L"2026-3-5", TYPE_DATE, TYPE_IMAGE, dot, L"", L""},
        {L"7", TYPE_IMAGE, TYPE_IMAGE, dot, L"7", L"7"},
        {L"7", TYPE_IMAGE, TYPE_TEXT, dot, L"", L""},
        {L"ABCD", TYPE_ALARM, TYPE_ALARM, dot, L"ABCD", L"ABCD"},
        {L"ABCD", TYPE_FILE, TYPE_TEXT, dot, L"", L""},
    };
    // Floats become integers by rounding down, not towards zero: 3.7 gives 3 and -3.7 gives -4. A
    // value beyond the integer range is held at its limit, so 99999999999.5 gives 2147483647. A
    // date made a date/time starts at 00:00, and one that cannot be read as a date/time becomes
    // 0000-0-0.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " -> " << c.to);
        EXPECT_EQ(c.required, convertValue(c.text, c.from, c.to, STYLE_REQUIRED, c.format));
        EXPECT_EQ(c.notRequired, convertValue(c.text, c.from, c.to, 0, c.format));
    }
}

TEST_F(ValueConversionTest, UnconvertibleValuesThrow)
{
    // The expected messages name the types, so the names have to be filled in before the first
    // conversion.
    initFieldTypeNames();
    const ConversionFormat dot(L"Y-m-d", L"Y-m-d H:i", L'.', L' ');
    // The first two rows fail because the pair of types has no conversion; type 128 has no name
    // and shows as an empty one. The last two have a supported pair but a text that is no number:
    // 1.2.3 passes validateValue as a float and still throws here.
    const struct {
        std::wstring text;
        int from;
        int to;
        std::wstring message;
    } cases[] = {
        {L"x", TYPE_ALL, TYPE_DATE, L"Conversion from 'all' to 'date' is not supported!."},
        {L"", 128, TYPE_TEXT, L"Conversion from '' to 'text' is not supported!."},
        {L"1.2.3", TYPE_FLOAT, TYPE_INTEGER, L"ZRNumbers::toFloat failed!"},
        {L"-", TYPE_FLOAT, TYPE_INTEGER, L"ZRNumbers::toFloat failed!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " -> " << c.to);
        // The exception is caught by hand because its message is compared; a call that returns
        // normally has to be reported as a failure.
        try {
            convertValue(c.text, c.from, c.to, 0, dot);
            ADD_FAILURE() << "no exception";
        } catch (const zrcommon::ZRException& e) {
            EXPECT_EQ(c.message, e.message);
        }
    }
}

TEST_F(ValueConversionTest, StoredAndShownForms)
{
    // A number is shown with the current decimal point whichever it was stored with. The same
    // stored moment shows its time of day just for the date/time type. Both 0&0 and an empty text
    // show as nothing.
    const struct {
        std::wstring stored;
        int type;
        wchar_t decimalPoint;
        std::wstring shown;
    } toShown[] = {
        {L"3,5", TYPE_FLOAT, L'.', L"3.5"},
        {L"3.5", TYPE_FLOAT, L',', L"3,5"},
        {L"31189617&10234368", TYPE_DATE, L'.', L"2025-7-1"},
        {L"31189617&10234368", TYPE_DATETIME, L'.', L"2025-7-1 10:15"},
        {L"0&0", TYPE_DATE, L'.', L""},
        {L"", TYPE_DATETIME, L'.', L""},
        {L"kept", TYPE_TEXT, L'.', L"kept"},
        {L"kept", TYPE_ALL, L'.', L""},
    };
    for (const auto& c : toShown) {
        database.properties.decimal_point = c.decimalPoint;
        EXPECT_EQ(c.shown, toDisplayValue(c.stored, c.type));
    }
    // Set again so that the checks below do not depend on the last row of the table.
    database.properties.decimal_point = L'.';
    // The way back is not an exact mirror: a text that is no date is stored as 0&0, an empty one
    // stays empty, and a number keeps the comma it was typed with, even though the current point
    // differs.
    EXPECT_EQ(L"31189531&377421824", toStoredValue(L"2025-7-1", TYPE_DATE));
    EXPECT_EQ(L"31239278&1039347712", toStoredValue(L"2026-3-5 07:04", TYPE_DATETIME));
    EXPECT_EQ(L"0&0", toStoredValue(L"nonsense", TYPE_DATE));
    EXPECT_EQ(L"", toStoredValue(L"", TYPE_DATE));
    EXPECT_EQ(L"3,5", toStoredValue(L"3,5", TYPE_FLOAT));
}

} // namespace
