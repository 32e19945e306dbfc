/*
 * Checks that applying a change copies to a field just those properties whose flags are set. The
 * change holds a full set of field properties beside its flags, so the tests fill in values that
 * differ from the sample and see which ones arrive.
 */
#include "dataengine/FieldChange.h"

#include <gtest/gtest.h>

using namespace dataengine;

namespace {

// Built anew on each call, so a test can alter one copy and compare it with another.
Field sampleField()
{
    Field field(4, L"Phone", TYPE_TEXT, REP_EDITBOX, STYLE_REQUIRED | STYLE_DESCRIPTION | STYLE_INITIALIZE,
                RECT{1, 2, 30, 40});
    field.setTabOrder(2);
    field.value = L"555";
    field.setAlignment(1);
    field.editValueCollection().addValue(L"home", TYPE_TEXT);
    return field;
}

TEST(FieldChangeTest, AFreshChangeChangesNothing)
{
    FieldChange change;
    // Name, type, representation and style all differ from the sample, so any copy made without a
    // flag would show.
    change.assignField(Field(9, L"Other", TYPE_INTEGER, REP_COMBOBOX, STYLE_UNIQUE, RECT{}));
    Field field = sampleField();
    change.applyTo(field);
    EXPECT_EQ(sampleField(), field);
}

TEST(FieldChangeTest, OnlyTouchedPropertiesAreCopied)
{
    FieldChange change;
    change.setName(L"Mobile");
    change.setType(TYPE_INTEGER);
    change.setRep(REP_COMBOBOX);
    change.setAlignment(2);
    change.setStyle(STYLE_UNIQUE | STYLE_MULTILINE);
    change.value = L"ignored";
    change.setTabOrder(9);
    change.requiredChanged = true; // style of the change lacks the bit: cleared
    change.uniqueChanged = true;   // has it: set
    change.nameChanged = true;
    change.alignmentChanged = true;

    Field field = sampleField();
    change.applyTo(field);
    EXPECT_EQ(L"Mobile", field.name());
    // REQUIRED is cleared and UNIQUE set. MULTILINE is in the change's style too, but no flag was
    // raised for it, so it stays out.
    EXPECT_EQ(STYLE_DESCRIPTION | STYLE_INITIALIZE | STYLE_UNIQUE, field.style());
    EXPECT_EQ(2, field.alignment());
    EXPECT_EQ(TYPE_TEXT, field.type());
    EXPECT_EQ(REP_EDITBOX, field.rep());
    EXPECT_EQ(L"555", field.value);
    EXPECT_EQ(2, field.taborder());
    EXPECT_EQ(4, field.orderid());

    // The earlier flags are still set, so this second run applies them again with the same result.
    change.typeChanged = change.representationChanged = change.valueListChanged = true;
    change.applyTo(field);
    EXPECT_EQ(TYPE_INTEGER, field.type());
    EXPECT_EQ(REP_COMBOBOX, field.rep());
    // The change's own value list is empty, so copying it removes the sample's "home".
    EXPECT_FALSE(field.value_collection() != ValueCollection());
}

TEST(FieldChangeTest, ClearingResetsEveryFlagAndAssigningKeepsThem)
{
    FieldChange change;
    change.initializeChanged = true;
    change.uniqueAllowed = false;
    change.assignField(sampleField());
    EXPECT_TRUE(change.initializeChanged);
    EXPECT_FALSE(change.uniqueAllowed);
    EXPECT_EQ(L"Phone", change.name());

    change.clearFlags();
    EXPECT_FALSE(change.initializeChanged);
    EXPECT_TRUE(change.uniqueAllowed);
    EXPECT_TRUE(change.requiredAllowed);
    // The change still holds the sample's name and style; a style that stays 0 shows that the
    // flags decide, not the values.
    Field field = sampleField();
    field.setStyle(0);
    change.applyTo(field);
    EXPECT_EQ(0, field.style());
}

} // namespace
