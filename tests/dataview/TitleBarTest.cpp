// The caption above the form window names the shown form or item with its dates in the database's
// date-time mask and follows the changes the data engine reports.
#include "tests/dataview/FormTestSupport.h"

#include "dataengine/Properties.h"
#include "common/ZRBitMask.h"
#include "dataview/TitleBar.h"
#include "zrgui/CellData.h"
#include "zrgui/ZRRichEditCtrl.h"
#include "tests/support/RepeatedText.h"

#include <QComboBox>

#include <QTest>

namespace formtest {
namespace {

class TitleBarTest : public FormTest {
protected:
    TitleBarTest()
    {
        form = makeContactForm();
        data.saveEntityDef(form);
        form = data.getEntityDef(form.defid);
        const DatabaseScope scope(*data.getConnection());
        SYSTEMTIME created{};
        created.wYear = 2024, created.wMonth = 3, created.wDay = 5, created.wHour = 8, created.wMinute = 9;
        form.setCreationDate(created);
        SYSTEMTIME modified{};
        modified.wYear = 2024, modified.wMonth = 4, modified.wDay = 6, modified.wHour = 17, modified.wMinute = 30;
        form.setModificationDate(modified);
    }

    static void pump() { QTest::qWait(30); }

    Entity form;
};

TEST_F(TitleBarTest, TheCaptionNamesTheEntityWithItsDatesInTheMaskAndFollowsAMaskChange)
{
    dataview::TitleBar bar(nullptr, data);
    bar.setEntity(form);
    Properties properties = *data.getProperties();
    properties.setUseSystemDateTimeFormat(false);
    properties.date_mask = L"Y-m-d";
    properties.time_mask = L"H:i";
    data.setProperties(properties);
    pump();
    EXPECT_EQ(bar.text().toStdString(), "Contact, created: 2024-3-5 08:09, last modified: 2024-4-6 17:30");

    properties.date_mask = L"d.m.Y";
    data.setProperties(properties);
    pump();
    EXPECT_EQ(bar.text().toStdString(), "Contact, created: 5.3.2024 08:09, last modified: 6.4.2024 17:30");
}

// The caption is one line: a name of a million characters shows as its first ones, followed by the dates.
TEST_F(TitleBarTest, AHugeNameShowsAsItsFirstCharacters)
{
    dataview::TitleBar bar(nullptr, data);
    const std::wstring huge = fwktest::repeatedText(L"a long form name ", 1000000);
    form.name = huge;
    bar.setEntity(form);
    const QString shown = QString::fromStdWString(huge.substr(0, zrgui::MAX_CELL_CHARACTERS));
    EXPECT_TRUE(bar.text().startsWith(shown + QStringLiteral(", created: "))) << bar.text().left(40).toStdString();
    bar.resize(400, bar.sizeHint().height());
    fwktest::grabWidget(bar, QStringLiteral("titlebar-huge-name"));
}

TEST_F(TitleBarTest, AStoredFormOrItemIsShownOnlyWhenItIsTheShownOne)
{
    dataview::TitleBar bar(nullptr, data);
    UserEntity item = newItem(data, form);
    item.fields.at(KIND).value = kindId(form, 0);
    data.saveUserItem(item, nullptr);
    bar.setEntity(item);
    const QString before = bar.text();

    Entity other = makeContactForm();
    other.name = L"Other";
    data.saveEntityDef(other);
    pump();
    EXPECT_EQ(bar.text(), before);

    // The item's own form renamed: the bar shows the form's name.
    Entity renamed = data.getEntityDef(form.defid);
    renamed.name = L"Person";
    data.saveEntityDef(renamed);
    pump();
    EXPECT_TRUE(bar.text().startsWith(QStringLiteral("Person, created: "))) << bar.text().toStdString();
}

TEST_F(TitleBarTest, AfterTheSaveOfANewItemTheCaptionFollowsTheStoredItem)
{
    services.settings.enforce_category_assignment = false;
    QWidget host;
    auto* dialog = new DataDialog(&host);
    dataview::TitleBar bar(&host, data);
    dialog->setMode(false, &data);
    dialog->loadForm(newItem(data, form));
    bar.setEntity(dialog->getWorkingEntity());
    window<zrgui::ZRRichEditCtrl>(*dialog, NAME)->setWindowText(L"Ann");
    window<QComboBox>(*dialog, KIND)->setCurrentIndex(0);
    ASSERT_TRUE(dialog->save(zrcommon::ZRBitMask()));
    // The host shows the saved entity, which now has the id the engine's notices name.
    bar.setEntity(dialog->getWorkingEntity());

    UserEntity changed;
    static_cast<Entity&>(changed) = data.getUserItem(dialog->getWorkingEntity().id);
    changed.name = L"Renamed";
    data.saveUserItem(changed, nullptr);
    pump();
    EXPECT_TRUE(bar.text().startsWith(QStringLiteral("Renamed, created: "))) << bar.text().toStdString();
}

} // namespace
} // namespace formtest
