/*
 * Checks that text in form records comes through XML and the database file unchanged, or with a
 * defined replacement. Forms are either inserted as raw XML or saved normally, then loaded again
 * and compared. Each text is tried both as a field name, which is an attribute, and as a field
 * value, which is element text, because XML treats the two differently. A last case checks that
 * one unreadable record fails the whole load.
 */
#include "FileDatabase.h"
#include "tests/support/TemporaryFolder.h"
#include "common/XMLHelpers.h"
#include "zrdb/ZRDBException.h"

#include <gtest/gtest.h>

#include <string>

using namespace dataengine;

namespace {

// A form with one field whose name (an attribute) and value (a text) are these.
Entity formWith(const std::wstring& fieldName, const std::wstring& value)
{
    Entity form(L"Form");
    // This is a separate Field object, so the value set on it has to be handed back through
    // updateField.
    Field field = form.addField(fieldName, TYPE_TEXT, REP_EDITBOX, 0, RECT{0, 0, 10, 10}, false);
    field.value = value;
    form.updateField(field);
    return form;
}

// Replaces the first occurrence, and returns the text unchanged if there is none.
std::wstring replaced(std::wstring text, const std::wstring& what, const std::wstring& with)
{
    const size_t at = text.find(what);
    return at == std::wstring::npos ? text : text.replace(at, what.size(), with);
}

class RecordText : public ::testing::Test {
protected:
    // Saves every form as changed and reads them all back from the file.
    void saveAndReload()
    {
        database.forms.forceFullUpdate();
        database.saveForms();
        database.loadForms();
    }

    // Declared before the database so that the folder exists when the file is created and is
    // destroyed after the database.
    fwktest::TemporaryFolder folder;
    test::FileDatabase database{folder.wide("text.fwx"), "0201"};
};

} // namespace

TEST_F(RecordText, InvalidCharacterReferencesReadAsReplacementAndSurviveASave)
{
    zrplatform::XMLNode element;
    formWith(L"NAME", L"VALUE").toXML(element);
    const std::wstring document = zrcommon::xmlToString(element);
    // References with no digits or with the value zero name no valid character, and each reads as
    // U+FFFD.
    const wchar_t* references[] = {L"&#;", L"&#0;", L"&#x0;", L"&#x;", L"&#00000;"};
    int id = 0;
    for (const wchar_t* reference : references)
        database.insertForm(++id, replaced(replaced(document, L"\"NAME\"", L"\"n" + std::wstring(reference) + L"m\""),
                                           L">VALUE<", L">a" + std::wstring(reference) + L"b<"));

    database.loadForms();
    ASSERT_EQ(5, database.forms.size());
    for (id = 1; id <= 5; ++id) {
        const Field& field = database.form(id)->getFieldByOrderId(0);
        EXPECT_EQ(L"n\uFFFDm", field.name()) << references[id - 1];
        EXPECT_EQ(L"a\uFFFDb", field.value) << references[id - 1];
    }
    // Copied, since the reload below reads the forms anew.
    const Entity first = *database.form(1);
    saveAndReload();
    ASSERT_EQ(5, database.forms.size());
    EXPECT_EQ(first, *database.form(1));
    EXPECT_EQ(L"a\uFFFDb", database.form(5)->getFieldByOrderId(0).value);
}

TEST_F(RecordText, EveryOtherCharacterSurvivesASave)
{
    std::wstring every;
    // Takes every character below 0x3000, then every 97th, and skips the surrogates. The upper
    // limit needs a wchar_t wider than 16 bits.
    for (wchar_t c = 1; c <= 0x10FFFF; c += (c < 0x3000 ? 1 : 97))
        if (c < 0xD800 || c > 0xDFFF)
            every += c;
    // XML parsers normalise raw line ends, and tabs and line breaks in attributes, so these
    // survive only if written as references.
    every += L"\r\n\t\r\n";
    const Entity form = formWith(every, L"line one\r\nline two\n\ttabbed\r" + every);
    database.forms.set(&form);
    database.saveForms();
    database.loadForms();
    ASSERT_EQ(1, database.forms.size());
    EXPECT_EQ(form.getFieldByOrderId(0).name(), database.form(1)->getFieldByOrderId(0).name());
    EXPECT_EQ(form.getFieldByOrderId(0).value, database.form(1)->getFieldByOrderId(0).value);
}

TEST_F(RecordText, ARecordNestedTooDeepToParseFailsTheLoadLikeAnyUnreadableRecord)
{
    zrplatform::XMLNode element;
    formWith(L"NAME", L"VALUE").toXML(element);
    database.insertForm(1, zrcommon::xmlToString(element));
    std::wstring deep;
    for (int level = 0; level < 100000; ++level)
        deep += L"<a>";
    for (int level = 0; level < 100000; ++level)
        deep += L"</a>";
    // Record 1 is readable, yet the load is expected to fail as a whole.
    database.insertForm(2, replaced(zrcommon::xmlToString(element), L">VALUE<", L">" + deep + L"<"));

    try {
        database.loadForms();
        FAIL() << "loaded";
    } catch (const zrdb::ZRDBException& e) {
        EXPECT_EQ(L"At least one object failed to initialize.", e.message);
    }
}
