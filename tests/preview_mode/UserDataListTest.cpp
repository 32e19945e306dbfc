/*
 * Checks the item list on its own, without the splitter: its columns, selection, stored layout,
 * shortened cells, progress dialog and the text it hands over in a drag. The list is registered as
 * a listener of the database, and a sort/filter run on another thread reports to it through window
 * messages until it emits listFilled. Tests therefore set criteria, start a run and wait for that
 * signal before they read rows. The last fixture writes a database file first, to load items whose
 * form is missing from it.
 */
#include "preview_mode/UserDataList.h"
#include "preview_mode/UserItemsDropTarget.h"

#include "common/ZRRegistry.h"
#include "dataengine/Alarm.h"
#include "platform/ProfileStore.h"
#include "platform/WindowMessages.h"
#include "platform/WindowMessaging.h"
#include "preview_mode/TreeModes.h"
#include "tests/dataengine/DatabaseSteps.h"
#include "tests/preview_mode/PreviewTestDatabase.h"
#include "tests/support/GuiTestApp.h"
#include "tests/support/RepeatedText.h"
#include "tests/support/SystemTimes.h"
#include "tests/support/TemporaryFolder.h"
#include "zrgui/ZRSortedListHeader.h"

#include <QMainWindow>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using namespace preview_mode;
using previewtest::PreviewTestDatabase;

TEST(UserItemsPayloadTest, BytesOfTheIdsAndBack)
{
    const QByteArray bytes = UserDataList::makeItemsPayload({12, 7, 130});
    EXPECT_EQ(bytes, QByteArray("12 7 130", 9)) << "nine bytes: the text and its NUL";
    struct Case {
        QByteArray bytes;
        std::list<int> ids;
    };
    // The parser takes words made of digits alone and stops at the first NUL. In the fourth case
    // -3, +2 and 1.5 are passed over for their sign or point and the 8 lies behind the NUL, which
    // leaves 4 and 9.
    for (const Case& c : {Case{bytes, {12, 7, 130}}, Case{QByteArray("5 x 7 ", 7), {5, 7}},
                          Case{QByteArray("5 7"), {5, 7}} /* no NUL: read to the end */,
                          Case{QByteArray("4 -3 +2 1.5 9\0 8", 16), {4, 9}}, Case{QByteArray(), {}}})
        EXPECT_EQ(UserItemsDropTarget::parseItemIds(c.bytes), c.ids) << c.bytes.toStdString();
}

class UserDataListTest : public fwktest::GuiTest {
protected:
    UserDataListTest() : db(0, 0), profile(folder.wide("profile"))
    {
        previewtest::installDispatcher();
        window.resize(700, 400);
        // The window owns the list as its child, so the fixture never deletes it.
        list = new UserDataList(db.data, &window);
        window.setCentralWidget(list);
        list->setProfile(profile, L"Software\\Varnel\\Fernwick");
        // Asked through the fixture, so a test that changes treeMode changes the answer for the
        // next run.
        list->setTreeModeQuery([this] { return treeMode; });
        // The reports of sort/filter runs come with the item events, so this registration is what
        // lets a run fill the list.
        db.data.addListener(list->handle(), dataengine::DATA_EVENT_PROPERTIES | dataengine::DATA_EVENT_ITEMS);
    }
    // Ends a run still under way before the members go, as it works on db and reports to the list.
    ~UserDataListTest() override { db.data.getSortFilterThread().terminate(true, true); }

    // Starts a run and waits until its rows are shown.
    void run(int flags)
    {
        // A fill left over from an earlier change could satisfy the spy in place of this run's.
        previewtest::settle(db.data);
        QSignalSpy filled(list, &UserDataList::listFilled);
        list->startSortFilter(flags, 0);
        ASSERT_TRUE(filled.wait(5000));
    }
    // The column's texts from top to bottom as the model gives them, so the order of the rows can
    // be checked too.
    std::vector<std::string> column(int c)
    {
        std::vector<std::string> texts;
        for (int row = 0; row < list->getRowCount(); ++row)
            texts.push_back(list->getModel()->data(list->getModel()->index(row, c), Qt::DisplayRole)
                                .toString()
                                .toStdString());
        return texts;
    }
    std::vector<std::string> headers()
    {
        std::vector<std::string> titles;
        for (int c = 0; c < list->getColumnCount(); ++c)
            titles.push_back(list->getModel()->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString().toStdString());
        return titles;
    }

    PreviewTestDatabase db;
    // Stands before profile, whose path is made from it; members are set up in the order of their
    // declaration.
    fwktest::TemporaryFolder folder;
    zrplatform::ProfileStore profile;
    QMainWindow window;
    UserDataList* list;
    int treeMode = TREE_MODE_FILTER;
};

// While one form covers the checked categories, each of its description fields has a column; Code
// is no description field and has none. Two forms have no fields in common to show, so the general
// columns take over, with the form's name under Type.
TEST_F(UserDataListTest, ColumnsFollowTheCommonFormOfTheCheckedCategories)
{
    db.addContact(L"Ann", L"ann@example.org", 1, L"Clients");
    db.addNote(L"Shopping", L"Notes");
    list->create();

    db.filterBy({L"Clients"});
    run(3);
    EXPECT_EQ(headers(), (std::vector<std::string>{"Name", "Mail", "Created", "Last modified"}));
    EXPECT_EQ(column(1), std::vector<std::string>{"ann@example.org"});
    EXPECT_EQ(list->getColumnParam(0), 0) << "a field column carries the field's tab order";
    // -1 marks a column that shows no field, here Created.
    EXPECT_EQ(list->getColumnParam(2), -1);

    db.filterBy({L"Clients", L"Notes"});
    run(3);
    EXPECT_EQ(headers(), (std::vector<std::string>{"Description", "Type", "Created", "Last modified"}));
    EXPECT_EQ(column(1), (std::vector<std::string>{"Contact", "Note"}));
}

TEST_F(UserDataListTest, SelectionComesBackAfterARunElseTheTopRowButNotInAssignMode)
{
    std::vector<int> ids;
    for (const wchar_t* name : {L"A", L"B", L"C", L"D"})
        ids.push_back(db.addContact(name, L"", 0, L"Clients"));
    list->create();
    db.filterBy({L"Clients"});
    window.show();
    run(3);
    ASSERT_EQ(list->getRowCount(), 4);
    EXPECT_EQ(list->getSelectedRows(), std::vector<int>{0}) << "nothing remembered: the top row";

    // The run above selected the top row, which would otherwise be remembered along with the two
    // rows chosen next.
    list->clearSelection();
    list->selectRow(1, false);
    list->selectRow(3, false);
    run(3);
    EXPECT_EQ(list->getSelectedItemIds(), (std::list<int>{ids[1], ids[3]}));

    // None of the remembered items is left.
    db.data.removeUserItem(ids[1]);
    // A and C remain, and neither was selected before, so the next run falls back to the top row.
    db.data.removeUserItem(ids[3]);
    run(3);
    EXPECT_EQ(list->getSelectedRows(), std::vector<int>{0});
    treeMode = TREE_MODE_ASSIGN;
    // Leaves nothing to remember. In Filter mode such a run would pick the top row; in Assign mode
    // the selection must stay empty.
    list->clearSelection();
    run(3);
    EXPECT_TRUE(list->getSelectedRows().empty());
}

TEST_F(UserDataListTest, WidthsAndSortOrderAreKeptPerDatabaseAndForm)
{
    db.addContact(L"Bea", L"", 2, L"Clients");
    db.addContact(L"Al", L"", 1, L"Clients");
    list->create();
    db.filterBy({L"Clients"});
    window.show();
    run(3);
    previewtest::settle(db.data);
    QSignalSpy filled(list, &UserDataList::listFilled);
    zrgui::ZRSortedListHeader* header = list->getHeader();
    // The click lands 20 pixels inside the section, clear of its border, where the header would
    // take it for resizing.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(0) + 20, header->height() / 2));
    ASSERT_TRUE(filled.wait(5000));
    EXPECT_EQ(column(0), (std::vector<std::string>{"Bea", "Al"})) << "nothing stored: descending";
    list->setColumnWidth(1, 123);
    list->saveColumnWidths();

    const std::wstring guid = db.data.getProperties()->database_guid;
    // The layout's key is made of the base key, the list's name, the database's guid and the
    // form's id, so two databases with equal form ids do not share widths.
    const std::wstring formKey = L"Software\\Varnel\\Fernwick\\UserDataList\\" + guid + L"\\" +
                                 std::to_wstring(db.contact.defid);
    // Starts at a value that neither check expects, so the 0 read next must really come from the
    // profile.
    int value = -5;
    EXPECT_TRUE(zrcommon::regReadInt(zrcommon::RegValueName(L"SortCol"), value, zrcommon::RegKeyPath(formKey), profile));
    EXPECT_EQ(value, 0);
    EXPECT_TRUE(zrcommon::regReadInt(zrcommon::RegValueName(L"Column 1"), value, zrcommon::RegKeyPath(formKey), profile));
    EXPECT_EQ(value, 123);
    EXPECT_FALSE(zrcommon::regValueExists(zrcommon::RegValueName(L"SortCol"),
                                          zrcommon::RegKeyPath(L"Software\\Varnel\\Fernwick\\UserDataList"), 0, profile))
        << "the general columns keep their own values";

    // Another database, a form of the same id: its own layout.
    dataengine::Properties other = *db.data.getProperties();
    // The guid alone changes while the form and its id stay, so a different layout can only come
    // from the guid.
    other.database_guid = L"{another}";
    db.data.setProperties(other);
    run(3);
    // Nothing is stored under the new guid: no column is sorted, and the second column has the
    // width 200 instead of the 123 saved above.
    EXPECT_EQ(list->getHeader()->getSortColumn(), -1);
    EXPECT_EQ(list->getColumnWidth(1), 200);
}

// A value of a million characters shows as the same line as its first thousand, in a field's column and in
// the description: its cell is handed only what a line can show, not the whole value to lay out.
TEST_F(UserDataListTest, AHugeValueShowsAsItsFirstCharacters)
{
    std::wstring huge = L"see www.example.org or ";
    while (huge.size() < 1000000)
        huge += L"a long note line\r\n";
    db.addNote(huge, L"Notes");
    // The same note cut to 1000 characters, in a category of its own, so that each of the two can
    // be listed alone and their pictures compared.
    db.addNote(huge.substr(0, 1000), L"Home");
    list->create();
    window.show();
    // Lists one category and returns a picture of its first cell. The current cell is set and the
    // selection cleared before the picture is taken, so focus and highlight look alike in each and
    // only the text can differ.
    const auto firstCell = [&](const wchar_t* category) {
        db.filterBy({category});
        run(3);
        const zrgui::CellData cell = list->getCellForDrawing(0, 0);
        // A cell may hold its characters in text, in chunks or in both, so the limit is checked
        // against the sum.
        size_t characters = static_cast<size_t>(cell.text.size());
        for (const zrgui::CellChunk& chunk : cell.chunks)
            characters += static_cast<size_t>(chunk.text.size());
        EXPECT_LE(characters, zrgui::MAX_CELL_CHARACTERS);
        // Which row the run selected is not what is compared.
        list->selectionModel()->setCurrentIndex(list->getModel()->index(0, 0), QItemSelectionModel::NoUpdate);
        list->clearSelection();
        // Takes just the cell's rectangle from the viewport; the rest of the list may differ.
        return list->viewport()->grab(list->visualRect(list->getModel()->index(0, 0))).toImage();
    };
    const QImage hugeNote = firstCell(L"Notes");
    EXPECT_EQ(headers().front(), "Title");
    EXPECT_EQ(hugeNote, firstCell(L"Home"));

    // A contact beside each: the general columns, the description first.
    db.addContact(L"Ann", L"", 1, L"Notes");
    db.addContact(L"Ann", L"", 1, L"Home");
    const QImage hugeDescription = firstCell(L"Notes");
    EXPECT_EQ(headers().front(), "Description");
    EXPECT_EQ(hugeDescription, firstCell(L"Home"));
    fwktest::grabWidget(window, QStringLiteral("item-list-huge-description"));
}

// A form of a name of a million characters: its items' type cell is handed only what a line can show.
TEST_F(UserDataListTest, AHugeFormNameShowsAsItsFirstCharacters)
{
    const std::wstring huge = fwktest::repeatedText(L"a long form name ", 1000000);
    db.note.name = huge;
    // The form was stored when the database was made. Saving it again renames it, and addNote()
    // goes on using its id.
    db.data.saveEntityDef(db.note);
    db.addNote(L"Shopping", L"Notes");
    // A second form in the category brings the general columns, which include Type.
    db.addContact(L"Ann", L"", 1, L"Notes");
    list->create();
    window.show();
    db.filterBy({L"Notes"});
    run(3);
    ASSERT_EQ(headers()[1], "Type");
    QStringList types;
    for (int row = 0; row < list->getModel()->rowCount(); ++row)
        types.append(list->getCellForDrawing(row, 1).text);
    // Makes the comparison independent of the row order. Capitals sort before small letters, so
    // "Contact" comes before "a long form name".
    types.sort();
    EXPECT_EQ(types, (QStringList{QStringLiteral("Contact"),
                                  QString::fromStdWString(huge.substr(0, zrgui::MAX_CELL_CHARACTERS))}));
}

// A field of a label of a million characters heads its column with what a line can show.
TEST_F(UserDataListTest, AHugeFieldLabelHeadsItsColumnWithItsFirstCharacters)
{
    const std::wstring huge = fwktest::repeatedText(L"a long field label ", 1000000);
    // The first field is Name, so the first heading changes while Mail keeps its own.
    db.contact.fields.begin()->second.setName(huge);
    db.data.saveEntityDef(db.contact);
    db.addContact(L"Ann", L"ann@example.org", 1, L"Clients");
    list->create();
    window.show();
    db.filterBy({L"Clients"});
    run(3);
    EXPECT_EQ(headers(), (std::vector<std::string>{QString::fromStdWString(huge.substr(0, zrgui::MAX_CELL_CHARACTERS))
                                                       .toStdString(),
                                                   "Mail", "Created", "Last modified"}));
    // The long heading must not disturb the columns beside it.
    EXPECT_EQ(column(1), std::vector<std::string>{"ann@example.org"});
}

// A list entry of a million characters, chosen by an item whose description it begins: its field's column and
// the description each draw what a line can show, and the description's next field is left out, as after any
// description that fills the cell.
TEST_F(UserDataListTest, AHugeListEntryShowsAsItsFirstCharacters)
{
    const std::wstring huge = fwktest::repeatedText(L"a long list entry ", 1000000);
    dataengine::Entity choice(L"Choice");
    const zrplatform::RECT place{0, 0, 100, 20};
    choice.addField(L"Kind", dataengine::TYPE_TEXT, dataengine::REP_COMBOBOX, dataengine::STYLE_DESCRIPTION, place,
                    false);
    choice.addField(L"Title", dataengine::TYPE_TEXT, dataengine::REP_EDITBOX, dataengine::STYLE_DESCRIPTION, place,
                    false);
    ASSERT_TRUE(choice.fields.at(0).editValueCollection().addValue(huge, dataengine::TYPE_TEXT));
    db.data.saveEntityDef(choice);
    // The item stores "2" for Kind while the cell shows the entry's text, so the value points to
    // the list entry and does not repeat it.
    db.addItem(choice, {L"2", L"after"}, L"Notes");
    list->create();
    window.show();
    // Joins the plain text and the chunks, since a cell may use either.
    const auto drawn = [this](int row, int column) {
        const zrgui::CellData cell = list->getCellForDrawing(row, column);
        QString text = cell.text;
        for (const zrgui::CellChunk& chunk : cell.chunks)
            text += chunk.text;
        return text;
    };
    const QString shown = QString::fromStdWString(huge.substr(0, zrgui::MAX_CELL_CHARACTERS));

    db.filterBy({L"Notes"});
    run(3);
    ASSERT_EQ(headers().front(), "Kind");
    // Compared inside EXPECT_TRUE, so a failure prints a length and not two very long texts.
    EXPECT_TRUE(drawn(0, 0) == shown) << drawn(0, 0).size() << " characters";

    db.addContact(L"Ann", L"", 1, L"Notes");
    run(3);
    ASSERT_EQ(headers().front(), "Description");
    // The order of the two rows is not taken for granted; the Type column tells which one is the
    // Choice item.
    const int row = column(1).front() == "Choice" ? 0 : 1;
    EXPECT_TRUE(drawn(row, 0) == shown) << drawn(row, 0).size() << " characters";
}

TEST_F(UserDataListTest, TheProgressDialogHidesAndShowsWithTheMainWindow)
{
    list->create();
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // A run's start report while the main window is shown opens the dialog.
    zrplatform::sendMessage(list->handle(), zrplatform::WM_APP_FILTER_PROGRESS, 0, 0);
    ASSERT_NE(list->getProgressDlg(), nullptr);
    EXPECT_TRUE(list->getProgressDlg()->isVisible());
    // wParam 0 tells that the main window was hidden, 1 that it is shown again. The dialog is only
    // hidden meanwhile: the same pointer is read right after.
    zrplatform::sendMessage(list->handle(), zrplatform::WM_APP_MAIN_WINDOW_SHOWN, 0, 0);
    EXPECT_FALSE(list->getProgressDlg()->isVisible());
    zrplatform::sendMessage(list->handle(), zrplatform::WM_APP_MAIN_WINDOW_SHOWN, 1, 0);
    EXPECT_TRUE(list->getProgressDlg()->isVisible());
    zrplatform::sendMessage(list->handle(), zrplatform::WM_APP_FILTER_PROGRESS, 100, 1);
    EXPECT_EQ(list->getProgressDlg(), nullptr) << "the finished run closes it";
}

// A database file from another writer may hold items whose form is gone from it.
class ItemsOfAMissingFormTest : public fwktest::GuiTest {
protected:
    ItemsOfAMissingFormTest() { previewtest::installDispatcher(); }

    // The file: a form with one item, and an item with a due alarm of a form that the file no longer holds.
    void writeFile()
    {
        dataengine::Data writer(true);
        dataengine::Entity contact = dataengine::test::makeForm(L"Contact");
        dataengine::Entity gone = dataengine::test::makeForm(L"Gone");
        // addField() returns the new field, and its order id is the key under which the item's
        // alarm value is set below.
        const int alarmField =
            gone.addField(L"Due", dataengine::TYPE_ALARM, dataengine::REP_ALARM, 0, zrplatform::RECT{0, 40, 100, 60}, false)
                .orderid();
        writer.saveEntityDef(contact);
        writer.saveEntityDef(gone);
        keptId = dataengine::test::storeTitle(writer, contact, -1, L"Kept");
        orphanId = dataengine::test::storeTitle(writer, gone, -1, L"Orphan");
        dataengine::UserEntity orphan;
        // Fills only the Entity part from the stored item, because saveUserItem() takes a
        // UserEntity; the members that type adds keep their initial values.
        static_cast<dataengine::Entity&>(orphan) = writer.getUserItem(orphanId);
        // A single alarm in January 2020, long past at the 2026 time the test asks about, so the
        // item would be due if its form were there.
        orphan.fields.at(alarmField).value =
            dataengine::Alarm(fwktest::makeSystemTime(2020, 1, 1, 8, 0), dataengine::Alarm::PERIOD_ONCE, 0, true).toString();
        writer.saveUserItem(orphan, nullptr);
        // Comes after both saves of the item, which need the form, and goes straight to the stored
        // set instead of through removeEntityDef(), so that the item stays behind without its
        // form.
        writer.getSerializator().getEntityDefs().erase(&gone);
        ASSERT_EQ(writer.runUpdate(true, path), 0);
    }

    fwktest::TemporaryFolder folder;
    // Built from folder, so it has to be declared after it.
    const std::wstring path = folder.wide("Items.fwx");
    // Both ids are 0 until writeFile() has stored the items. They stay valid after loading, so
    // tests can look the items up by them.
    int keptId = 0;
    int orphanId = 0;
};

TEST_F(ItemsOfAMissingFormTest, AreNeverListedAndStayInTheFileAsTheyWere)
{
    writeFile();
    dataengine::Data data(true);
    ASSERT_EQ(dataengine::test::openAndLoad(data, path), 0);
    QMainWindow window;
    auto* list = new UserDataList(data, &window);
    window.setCentralWidget(list);
    list->setTreeModeQuery([] { return TREE_MODE_FILTER; });
    // Done by hand here too, as this fixture has no list of its own; the end of the run reaches
    // the list this way.
    data.addListener(list->handle(), dataengine::DATA_EVENT_PROPERTIES | dataengine::DATA_EVENT_ITEMS);
    list->create();
    window.show();
    previewtest::settle(data);
    QSignalSpy filled(list, &UserDataList::listFilled);
    list->startSortFilter(3, 0);
    ASSERT_TRUE(filled.wait(5000));
    // Two items were loaded, but the one without a form gets no row.
    ASSERT_EQ(list->getRowCount(), 1);
    EXPECT_EQ(list->getItemId(0), keptId);
    EXPECT_EQ(list->getModel()->data(list->getModel()->index(0, 0), Qt::DisplayRole).toString(), QStringLiteral("Kept"));
    EXPECT_TRUE(data.getDueAlarmItems(fwktest::makeSystemTime(2026, 3, 1, 8, 0)).empty()) << "nor among the due alarms";

    // A save writes the item back as it was read.
    dataengine::test::storeTitle(data, data.getEntityDefByName(L"Contact"), keptId, L"Kept again");
    // Goes to the same path, so what is read back below comes from this second save.
    ASSERT_EQ(data.runUpdate(true, path), 0);
    // The thread works on data and reports to the list, so it is ended before either is destroyed.
    data.getSortFilterThread().terminate(true, true);
    dataengine::Data reread(true);
    ASSERT_EQ(dataengine::test::openAndLoad(reread, path), 0);
    const dataengine::Entity orphan = reread.getUserItem(orphanId);
    EXPECT_EQ(orphan.fields.at(dataengine::test::TITLE_FIELD).value, L"Orphan");
    // Looking up a form that does not exist gives one with the id -1.
    EXPECT_EQ(reread.getEntityDef(orphan.defid).defid, -1) << "its form is still missing";
    // The changed title shows that the second save was read, so the orphan's values have been
    // through it as well.
    EXPECT_EQ(reread.getUserItem(keptId).fields.at(dataengine::test::TITLE_FIELD).value, L"Kept again");
}

} // namespace
