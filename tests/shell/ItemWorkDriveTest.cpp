// A user's work on the items of a database file in the real main window: sorting the list, opening items by
// double-click, Enter and Ctrl+N and typing at once, an attached file selected and dragged out, the alarm's
// windows, a category dragged onto another in the tree, an item of more fields than the form window shows,
// or that dropped files would take past it, a category and a form of huge names in the list and the designer, a
// thousand categories and forms, a category of a thousand subcategories deleted from the tree's menu, and a thousand
// entries and a huge one in a combo box.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include <filesystem>

#include "common/DateTimeMasks.h"
#include "common/SystemTimes.h"
#include "common/ZRAppUtils.h"
#include "dataengine/AppServices.h"
#include "dataengine/Categories.h"
#include "dataengine/Category.h"
#include "dataengine/Data.h"
#include "dataengine/FieldTypes.h"
#include "dataengine/OpenDatabase.h"
#include "dataengine/Properties.h"
#include "dataengine/ValueCollection.h"
#include "dataview/DDButton.h"
#include "dataview/DDComboBox.h"
#include "dataview/DDFile.h"
#include "dataview/DDStatic.h"
#include "dataview/DataDialog.h"
#include "dataview/FileFieldCtrl.h"
#include "dataview/TitleBar.h"
#include "platform/FilePath.h"
#include "edit_mode/EditSplitterWnd.h"
#include "edit_mode/EditView.h"
#include "edit_mode/EntityDefsList.h"
#include "edit_mode/EntityView.h"
#include "preview_mode/CatsTreeCtrl.h"
#include "preview_mode/CatsTreeNode.h"
#include "preview_mode/EntityDefsListCtrl.h"
#include "preview_mode/EntityListDlg.h"
#include "preview_mode/ItemTypesView.h"
#include "preview_mode/ListSearchView.h"
#include "preview_mode/ListTreeSplitter.h"
#include "preview_mode/UserDataList.h"
#include "shell/BrindleApp.h"
#include "shell/CommandIds.h"
#include "shell/MainFrame.h"
#include "shell/StatusBar.h"
#include "tests/preview_mode/PreviewTestDatabase.h"
#include "tests/shell/ShellDatabase.h"
#include "tests/support/DragStartWatch.h"
#include "tests/support/FieldControlOf.h"
#include "tests/support/FileDrop.h"
#include "tests/support/GuiTestApp.h"
#include "tests/support/RepeatedText.h"
#include "tests/support/ShownText.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/ToolBarButton.h"
#include "tests/support/PopupMenu.h"
#include "tests/support/WhenModal.h"
#include "zrgui/CellData.h"
#include "zrgui/ZRRichEditCtrl.h"
#include "zrgui/ZRSortedListHeader.h"
#include "zrgui/ZRTitleBarCtrl.h"
#include "zrgui/ZRTrueColorToolBar.h"

namespace {

namespace fs = std::filesystem;
using preview_mode::ListTreeSplitter;

// A Memo form made long ago (a title and an alarm), the categories Work and Home, two memos under Work.
void createMemos(const std::wstring& path)
{
    dataengine::Data writer(true);
    dataengine::Entity form = shelltest::makeForm(L"Memo");
    form.addField(L"Reminder", dataengine::TYPE_ALARM, dataengine::REP_ALARM, 0, zrplatform::RECT{10, 40, 290, 140},
                  false);
    writer.saveEntityDef(form);
    {
        const dataengine::DatabaseScope scope(*writer.getConnection());
        SYSTEMTIME longAgo{};
        longAgo.wYear = 2001, longAgo.wMonth = 2, longAgo.wDay = 3, longAgo.wHour = 4, longAgo.wMinute = 5;
        form.setCreationDate(longAgo);
    }
    writer.saveEntityDef(form);
    dataengine::Categories& categories = writer.getSerializator().getCategories();
    const dataengine::Category work = categories.addRootCategory(L"Work", 0);
    categories.addRootCategory(L"Home", 0);
    shelltest::addItem(writer, L"Memo", L"Alpha", work.getValue().getMask());
    shelltest::addItem(writer, L"Memo", L"Beta", work.getValue().getMask());
    ASSERT_EQ(writer.runUpdate(true, path), 0);
}

// Two forms, of exactly as many fields as the form window shows and of one more, each with one item under Work
// named after its form.
void createWideForms(const std::wstring& path)
{
    dataengine::Data writer(true);
    for (const auto& [name, count] : {std::pair{L"Full", dataview::DataDialog::MAX_ITEM_FIELDS},
                                      std::pair{L"Wide", dataview::DataDialog::MAX_ITEM_FIELDS + 1}}) {
        dataengine::Entity form = shelltest::makeForm(name);
        for (int top = 40; form.fields.size() < count; top += 20)
            form.addField(L"Label " + std::to_wstring(top), dataengine::TYPE_TEXT, dataengine::REP_LABEL, 0,
                          zrplatform::RECT{10, top, 200, top + 16}, false);
        writer.saveEntityDef(form);
    }
    const dataengine::Category work = writer.getSerializator().getCategories().addRootCategory(L"Work", 0);
    shelltest::addItem(writer, L"Full", L"Full", work.getValue().getMask());
    shelltest::addItem(writer, L"Wide", L"Wide", work.getValue().getMask());
    ASSERT_EQ(writer.runUpdate(true, path), 0);
}

// A name of 100,000 characters, each a long line's worth of them.
std::wstring hugeName()
{
    return fwktest::repeatedText(L"a very long name ", 100000);
}

// Under Work: a category and a form both of the huge name, an item of that form titled Alpha and a Memo titled
// Beta, so that the list shows each item's form in its type column.
void createHugeNames(const std::wstring& path)
{
    dataengine::Data writer(true);
    for (const std::wstring& name : {hugeName(), std::wstring(L"Memo")}) {
        dataengine::Entity form = shelltest::makeForm(name);
        writer.saveEntityDef(form);
    }
    dataengine::Categories& categories = writer.getSerializator().getCategories();
    const dataengine::Category work = categories.addRootCategory(L"Work", 0);
    categories.addCategory(hugeName(), work, 0);
    shelltest::addItem(writer, hugeName(), L"Alpha", work.getValue().getMask());
    shelltest::addItem(writer, L"Memo", L"Beta", work.getValue().getMask());
    ASSERT_EQ(writer.runUpdate(true, path), 0);
}

// Three thousand nested tables, as markup: what Qt would lay out for minutes, or until its stack overflowed.
std::wstring nestedTables()
{
    return fwktest::repeatedText(L"<table><tr><td>", 3000);
}

// Under Work, Alpha of a form named nestedTables(), whose label, tall enough to show it whole, is nestedTables() too.
void createMarkupLabel(const std::wstring& path)
{
    dataengine::Data writer(true);
    dataengine::Entity form = shelltest::makeForm(nestedTables());
    form.addField(nestedTables(), dataengine::TYPE_TEXT, dataengine::REP_LABEL, 2, zrplatform::RECT{10, 40, 400, 600},
                  false);
    writer.saveEntityDef(form);
    const dataengine::Category work = writer.getSerializator().getCategories().addRootCategory(L"Work", 0);
    shelltest::addItem(writer, nestedTables(), L"Alpha", work.getValue().getMask());
    ASSERT_EQ(writer.runUpdate(true, path), 0);
}

constexpr int MANY = 1000;

QString numbered(const char* prefix, int n)
{
    return QStringLiteral("%1 %2").arg(QLatin1String(prefix)).arg(n, 4, 10, QLatin1Char('0'));
}

// The memos' database, then a thousand root categories side by side after Work, and a thousand forms besides Memo,
// made in the reverse of their names' order.
void createManyCategoriesAndForms(const std::wstring& path)
{
    dataengine::Data writer(true);
    for (int n = MANY - 1; n >= 0; --n) {
        dataengine::Entity form = shelltest::makeForm(numbered("Form", n).toStdWString());
        writer.saveEntityDef(form);
    }
    dataengine::Entity memo = shelltest::makeForm(L"Memo");
    writer.saveEntityDef(memo);
    dataengine::Categories& categories = writer.getSerializator().getCategories();
    const dataengine::Category work = categories.addRootCategory(L"Work", 0);
    for (int n = 0; n < MANY; ++n)
        categories.addRootCategory(numbered("Category", n).toStdWString(), 0);
    shelltest::addItem(writer, L"Memo", L"Alpha", work.getValue().getMask());
    shelltest::addItem(writer, L"Memo", L"Beta", work.getValue().getMask());
    ASSERT_EQ(writer.runUpdate(true, path), 0);
}

// Work with a thousand subcategories and Home beside it; Alpha and Beta filed under Work and one subcategory each.
void createWorkOfManyChildren(const std::wstring& path)
{
    dataengine::Data writer(true);
    dataengine::Entity memo = shelltest::makeForm(L"Memo");
    writer.saveEntityDef(memo);
    dataengine::Categories& categories = writer.getSerializator().getCategories();
    const dataengine::Category work = categories.addRootCategory(L"Work", 0);
    categories.addRootCategory(L"Home", 0);
    std::vector<dataengine::Category> children;
    for (int n = 0; n < MANY; ++n)
        children.push_back(categories.addCategory(numbered("Category", n).toStdWString(), work, 0));
    shelltest::addItem(writer, L"Memo", L"Alpha", (work.getValue() | children[1].getValue()).getMask());
    shelltest::addItem(writer, L"Memo", L"Beta", (work.getValue() | children[MANY - 1].getValue()).getMask());
    ASSERT_EQ(writer.runUpdate(true, path), 0);
}

constexpr int KIND = 2;

// An Order form whose Kind, a combo box in the description after the title, offers a thousand kinds and then one of
// the huge name; under Work, Alpha of the huge kind and Beta of Kind 0500.
void createManyKinds(const std::wstring& path)
{
    dataengine::Data writer(true);
    dataengine::Entity form = shelltest::makeForm(L"Order");
    form.addField(L"Kind", dataengine::TYPE_TEXT, dataengine::REP_COMBOBOX, dataengine::STYLE_DESCRIPTION,
                  zrplatform::RECT{70, 40, 300, 60}, false);
    dataengine::ValueCollection kinds;
    for (int n = 0; n < MANY; ++n)
        kinds.addValue(numbered("Kind", n).toStdWString(), dataengine::TYPE_TEXT);
    kinds.addValue(hugeName(), dataengine::TYPE_TEXT);
    form.fields.at(KIND).setValueCollection(kinds);
    writer.saveEntityDef(form);
    const dataengine::Category work = writer.getSerializator().getCategories().addRootCategory(L"Work", 0);
    for (const auto& [title, kind] : {std::pair{L"Alpha", MANY}, std::pair{L"Beta", 500}}) {
        dataengine::UserEntity item;
        item.defid = form.defid;
        {
            const dataengine::DatabaseScope scope(*writer.getConnection());
            item.updateFromDefinition(form, true);
        }
        item.fields.at(1).value = title;
        item.fields.at(KIND).value = std::to_wstring(kinds.getValues().at(kind).id);
        item.cats_mask = work.getValue();
        writer.saveUserItem(item, nullptr);
    }
    ASSERT_EQ(writer.runUpdate(true, path), 0);
}

class ItemWorkDrive : public ::testing::Test {
protected:
    // The next start makes the frame's data anew: this test's window goes first, with the messages queued for it.
    ~ItemWorkDrive() override { delete frame.data(); }

    ListTreeSplitter& browser() { return *static_cast<ListTreeSplitter*>(frame->getModeView()); }
    preview_mode::ListSearchView& left() { return *browser().getLeftPane(); }
    dataview::DataDialog& form() { return *left().getForm(); }
    preview_mode::UserDataList& list() { return *left().getList(); }
    preview_mode::CatsTreeCtrl& tree() { return *browser().getRightPane()->getTree(); }
    QTreeWidgetItem* category(const char* name) { return tree().getNodeByName(QString::fromLatin1(name))->getRawNode(); }

    QString listedTitle(int row)
    {
        if (row >= list().getRowCount())
            return QString();
        return QString::fromStdWString(data.getUserItem(list().getItemId(row)).fields.at(1).value);
    }
    zrgui::ZRRichEditCtrl* titleEdit() { return form().viewport()->findChild<zrgui::ZRRichEditCtrl*>(); }
    bool activateFrame()
    {
        return QTest::qWaitFor([&] {
            frame->activateWindow();
            return frame->isActiveWindow();
        }, 10000);
    }
    // Keys as the user types them: to whatever has the focus.
    static void typeIntoFocus(const QString& text)
    {
        for (const QChar c : text)
            QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
    static void press(Qt::Key key, Qt::KeyboardModifiers modifiers = {})
    {
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
    }
    bool waitForForm(bool shown)
    {
        const bool reached = QTest::qWaitFor([&] { return left().isFormShown() == shown; }, 10000);
        previewtest::settle(data);
        return reached;
    }
    // The program started on the database file, its main window active and Work checked in the tree, once the
    // list shows `rows` rows.
    void startOn(const std::wstring& path, int rows)
    {
        fs::remove(zrplatform::toFilePath(app.getSettingsPath()));
        app.getSettings() = dataengine::AppSettings();
        app.getSettings().database_paths = {path};
        app.saveSettings();
        ASSERT_TRUE(app.initInstance());
        ASSERT_TRUE(QTest::qWaitFor([&] { return data.isOpen() && !data.getUpdateThread().isRunning(); }, 20000));
        frame = app.getMainWindow();
        ASSERT_TRUE(frame);
        frame->resize(1000, 640);
        ASSERT_TRUE(QTest::qWaitFor([&] { return frame->isVisible() && frame->getModeView() != nullptr; }, 5000));
        ASSERT_TRUE(activateFrame());
        previewtest::settle(data);
        tree().setFocus();
        tree().setCurrentItem(category("Work"));
        QTest::keyClick(&tree(), Qt::Key_Space);
        ASSERT_TRUE(QTest::qWaitFor([&] { return list().getRowCount() == rows; }, 5000));
        previewtest::settle(data);
    }
    void doubleClickRow(int row)
    {
        const QRect shown = list().visualRect(list().getModel()->index(row, 0));
        QTest::mouseClick(list().viewport(), Qt::LeftButton, {}, shown.center());
        QTest::mouseDClick(list().viewport(), Qt::LeftButton, {}, shown.center());
    }
    int rowTitled(const QString& title)
    {
        for (int row = 0; row < list().getRowCount(); ++row)
            if (listedTitle(row) == title)
                return row;
        return -1;
    }
    bool stored(const std::wstring& title)
    {
        for (const auto& [id, storedTitle] : shelltest::itemTitles(data))
            if (storedTitle == title)
                return true;
        return false;
    }

    BrindleApp& app = *BrindleApp::instance();
    dataengine::Data& data = *app.getData();
    fwktest::TemporaryFolder folder;
    QPointer<MainFrame> frame;
};

TEST_F(ItemWorkDrive, AUserSortsOpensTypesAttachesSelectsAndDragsOutAndFilesACategory)
{
    const std::wstring path = folder.wide("Memos.fwx");
    createMemos(path);
    // Work checked: both memos; one header click sorts them descending, as nothing was stored before.
    ASSERT_NO_FATAL_FAILURE(startOn(path, 2));
    zrgui::ZRSortedListHeader* header = list().getHeader();
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(0) + 20, header->height() / 2));
    ASSERT_TRUE(QTest::qWaitFor([&] { return listedTitle(0) == QStringLiteral("Beta"); }, 5000));
    EXPECT_EQ(listedTitle(1), QStringLiteral("Alpha"));

    // A double-click on Alpha: the typing goes into its title, Tab stays in the form, Ctrl+S stores it.
    doubleClickRow(1);
    ASSERT_TRUE(waitForForm(true));
    ASSERT_EQ(QApplication::focusWidget(), titleEdit());
    press(Qt::Key_End);
    typeIntoFocus(QStringLiteral(" one"));
    EXPECT_EQ(titleEdit()->toPlainText(), QStringLiteral("Alpha one"));
    press(Qt::Key_Tab);
    EXPECT_TRUE(form().isAncestorOf(QApplication::focusWidget())) << "the next field, not the category tree";
    press(Qt::Key_S, Qt::ControlModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return stored(L"Alpha one"); }, 10000));
    press(Qt::Key_Escape);
    ASSERT_TRUE(waitForForm(false));

    // Enter on the selected row opens it with the focus in its title as well.
    ASSERT_TRUE(activateFrame());
    previewtest::settle(data);
    list().setFocus();
    list().clearSelection();
    list().selectRow(0, false);
    press(Qt::Key_Return);
    ASSERT_TRUE(waitForForm(true));
    EXPECT_EQ(QApplication::focusWidget(), titleEdit());
    press(Qt::Key_Escape);
    ASSERT_TRUE(waitForForm(false));

    // Ctrl+N: a new memo with its own dates; the typing goes into its title.
    ASSERT_TRUE(activateFrame());
    list().setFocus();
    press(Qt::Key_N, Qt::ControlModifier);
    ASSERT_TRUE(waitForForm(true));
    QString today;
    {
        const dataengine::DatabaseScope scope(*data.getConnection());
        today = QString::fromStdWString(
            zrcommon::formatDateTime(dataengine::getProperties()->getDateMask(), zrcommon::getCurrentTime()));
    }
    const QString title = left().getTitleBar()->text();
    EXPECT_TRUE(title.startsWith(QStringLiteral("Memo, created: ") + today)) << title.toStdString();
    EXPECT_FALSE(title.contains(QStringLiteral("2001"))) << title.toStdString();
    typeIntoFocus(QStringLiteral("Gamma"));
    EXPECT_EQ(titleEdit()->toPlainText(), QStringLiteral("Gamma"));

    // Its alarm: the program's own windows, "Is active" switches the periodicity on and off again (an alarm due
    // now would come up at once).
    auto* activeBox = form().viewport()->findChild<dataview::DDButton*>();
    auto* periodicity = form().viewport()->findChild<dataview::DDComboBox*>();
    ASSERT_NE(activeBox, nullptr);
    ASSERT_NE(periodicity, nullptr);
    EXPECT_FALSE(periodicity->isEnabled());
    QTest::mouseClick(activeBox, Qt::LeftButton, {}, QPoint(5, activeBox->height() / 2));
    EXPECT_TRUE(periodicity->isEnabled());
    QTest::mouseClick(activeBox, Qt::LeftButton, {}, QPoint(5, activeBox->height() / 2));
    EXPECT_FALSE(periodicity->isEnabled());

    // A file dropped on the memo, then selected by a click on its name: the name shows the selection.
    ASSERT_TRUE(fwktest::dropFiles(*form().viewport(), {folder.writeFile("note.txt", "dragged bytes")}, QPoint(320, 40)));
    auto* file = fwktest::fieldControlOf<dataview::FileFieldCtrl>(form());
    ASSERT_NE(file, nullptr);
    QWidget* caption = file->getCaptionWindow();
    QTest::mouseClick(caption, Qt::LeftButton, {}, QPoint(3, 3));
    ASSERT_EQ(form().getSelection(), std::vector<dataview::FieldCtrl*>{file});
    fwktest::grabWidget(*frame, QStringLiteral("item-work-file-selected"));
    const QImage shownName = caption->grab().toImage();
    EXPECT_EQ(shownName.pixelColor(1, 1), QColor(10, 10, 133));

    // Dragged out: the copy holds the file's bytes while the drag runs and is gone after it.
    const fwktest::DragStartWatch watch(*form().viewport(),
                                        zrplatform::toFilePath(zrcommon::ZRAppUtils::getTempDirectory()));
    QWidget* icon = file->getIconWindow();
    QTest::mousePress(icon, Qt::LeftButton, {}, icon->rect().center());
    QTest::mouseMove(icon, icon->rect().center() + QPoint(QApplication::startDragDistance() + 5, 0));
    QTest::mouseRelease(icon, Qt::LeftButton, {}, icon->rect().center());
    const std::list<std::wstring> copies = form().getDragOutFiles();
    ASSERT_EQ(copies.size(), 1u);
    const fs::path copy = zrplatform::toFilePath(copies.front());
    ASSERT_EQ(watch.filesAtStart().count(copy), 1u);
    EXPECT_EQ(watch.filesAtStart().at(copy), "dragged bytes");
    EXPECT_FALSE(fs::exists(copy));

    // Filed under Work in the tree, stored with Ctrl+S and closed.
    ASSERT_TRUE(activateFrame());
    tree().setFocus();
    tree().setCurrentItem(category("Work"));
    QTest::keyClick(&tree(), Qt::Key_Space);
    press(Qt::Key_S, Qt::ControlModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return stored(L"Gamma"); }, 10000));
    press(Qt::Key_Escape);
    ASSERT_TRUE(waitForForm(false));

    // Home dragged over Work and let go below the last category: filed under Work, the last passed over.
    tree().expandAll(true);
    QWidget* treeSurface = tree().viewport();
    const QPoint from = tree().visualItemRect(category("Home")).center();
    const QPoint over = tree().visualItemRect(category("Work")).center();
    const QPoint below(over.x(), treeSurface->height() - 5);
    ASSERT_EQ(tree().itemAt(below), nullptr);
    // Categories move with Ctrl held.
    QTest::mousePress(treeSurface, Qt::LeftButton, Qt::ControlModifier, from);
    for (const QPoint& at : {over, below}) {
        QMouseEvent move(QEvent::MouseMove, at, treeSurface->mapToGlobal(at), Qt::NoButton, Qt::LeftButton,
                         Qt::ControlModifier);
        QApplication::sendEvent(treeSurface, &move);
    }
    QTest::mouseRelease(treeSurface, Qt::LeftButton, Qt::ControlModifier, below);
    ASSERT_TRUE(QTest::qWaitFor([&] { return category("Home")->parent() == category("Work"); }, 5000));

    // Exit, Yes, once the database has been saved: the window goes.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !data.getUpdateThread().isRunning(); }, 20000));
    auto leave = fwktest::answerNextBox(QMessageBox::Yes);
    frame->executeCommand(57665);
    ASSERT_TRUE(QTest::qWaitFor([&] { return frame.isNull(); }, 20000));
    EXPECT_FALSE(data.isOpen());
}

TEST_F(ItemWorkDrive, AnItemOfMoreFieldsThanTheFormWindowShowsIsRefusedWithAMessage)
{
    const std::wstring path = folder.wide("Wide forms.fwx");
    createWideForms(path);
    ASSERT_NO_FATAL_FAILURE(startOn(path, 2));

    // The next message box's text kept, the box grabbed and answered with OK.
    auto message = std::make_shared<QString>();
    const auto answerNextMessage = [message](const QString& grab) {
        message->clear();
        fwktest::whenModal<QMessageBox>([message, grab](QMessageBox* box) {
            *message = box->text();
            fwktest::grabWidget(*box, grab);
            box->button(QMessageBox::Ok)->click();
        });
    };
    answerNextMessage(QStringLiteral("item-too-many-fields"));
    const int wide = rowTitled(QStringLiteral("Wide"));
    ASSERT_GE(wide, 0);
    doubleClickRow(wide);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !message->isEmpty(); }, 10000));
    EXPECT_EQ(*message, QStringLiteral("This item has more than 1000 fields and cannot be opened.\nPlease switch to "
                                       "the design mode and remove fields from its form."));
    EXPECT_FALSE(left().isFormShown());
    EXPECT_TRUE(list().isVisible());
    EXPECT_EQ(list().getRowCount(), 2);

    // The form of as many fields as the window shows opens, every field in it.
    ASSERT_TRUE(activateFrame());
    const int full = rowTitled(QStringLiteral("Full"));
    ASSERT_GE(full, 0);
    doubleClickRow(full);
    ASSERT_TRUE(waitForForm(true));
    EXPECT_EQ(form().getFieldControls().size(), dataview::DataDialog::MAX_ITEM_FIELDS);
    EXPECT_EQ(form().getWorkingEntity().name, L"Full");

    // Files dropped on it would take it past what the window opens: none is added, and the user is told.
    answerNextMessage(QStringLiteral("item-files-past-field-limit"));
    ASSERT_TRUE(fwktest::dropFiles(*form().viewport(),
                                   {folder.writeFile("one.txt", "1"), folder.writeFile("two.txt", "2")},
                                   QPoint(320, 40)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !message->isEmpty(); }, 10000));
    EXPECT_EQ(*message, QStringLiteral("An item cannot have more than 1000 fields.\n2 of the files were not added."));
    EXPECT_EQ(form().getFieldControls().size(), dataview::DataDialog::MAX_ITEM_FIELDS);
    EXPECT_TRUE(form().getWorkingEntity().userfields.empty());
    ASSERT_TRUE(activateFrame());
    press(Qt::Key_Escape);
    EXPECT_TRUE(waitForForm(false));
}

// What shows a name shows its first characters, as a list cell does; the item opens at once.
TEST_F(ItemWorkDrive, ACategoryAndAFormOfHugeNamesShowTheirFirstCharactersAndTheItemOpens)
{
    const std::wstring path = folder.wide("Huge names.fwx");
    createHugeNames(path);
    ASSERT_NO_FATAL_FAILURE(startOn(path, 2));
    const QString shown = QString::fromStdWString(hugeName().substr(0, zrgui::MAX_CELL_CHARACTERS));
    // Compared as wholes: a failure names the lengths, not every character.
    const auto showsCut = [&shown](const QString& text) {
        EXPECT_TRUE(text.startsWith(shown) && !text.startsWith(shown + QLatin1Char('a'))) << text.size() << " characters";
    };

    tree().setFocus();
    QTest::keyClick(&tree(), Qt::Key_Right);
    showsCut(tree().getNodeByName(QString::fromStdWString(hugeName()))->getRawNode()->text(0));
    const int alpha = rowTitled(QStringLiteral("Alpha"));
    ASSERT_GE(alpha, 0);
    showsCut(list().getCellForDrawing(alpha, 1).text);
    fwktest::grabWidget(*frame, QStringLiteral("huge-names-list"));

    doubleClickRow(alpha);
    ASSERT_TRUE(waitForForm(true));
    EXPECT_EQ(form().getWorkingEntity().name, hugeName()) << "the item keeps its form's whole name";
    const QString caption = left().getTitleBar()->text();
    showsCut(caption);
    EXPECT_TRUE(caption.startsWith(shown + QStringLiteral(", created: ")));
    fwktest::grabWidget(*frame, QStringLiteral("huge-names-item"));
    ASSERT_TRUE(activateFrame());
    press(Qt::Key_Escape);
    EXPECT_TRUE(waitForForm(false));

    // Design on the toolbar: the form's row in the forms list, and its caption once the row is clicked, are cut.
    auto* toolBar = frame->findChild<zrgui::ZRTrueColorToolBar*>(QStringLiteral("standardToolBar"));
    ASSERT_NE(toolBar, nullptr);
    QToolButton* design = fwktest::toolButton(*toolBar, QStringLiteral("Design"));
    ASSERT_NE(design, nullptr);
    QTest::mouseClick(design, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return frame->getMode() == shellcmd::MODE_DESIGN; }, 5000));
    auto* designer = static_cast<edit_mode::EditSplitterWnd*>(frame->getModeView());
    edit_mode::EntityDefsList& forms = *designer->getLeftPane()->getFormsList();
    ASSERT_TRUE(QTest::qWaitFor([&] { return forms.getRowCount() == 2; }, 5000));
    const QModelIndex hugeRow = forms.model()->match(forms.model()->index(0, 0), Qt::DisplayRole, shown, 1,
                                                     Qt::MatchStartsWith).value(0);
    ASSERT_TRUE(hugeRow.isValid());
    showsCut(hugeRow.data().toString());
    QTest::mouseClick(forms.viewport(), Qt::LeftButton, {}, forms.visualRect(hugeRow).center());
    auto* formView = qobject_cast<edit_mode::EntityView*>(designer->getRightPane());
    ASSERT_NE(formView, nullptr);
    showsCut(formView->getTitleBar()->text());
    fwktest::grabWidget(*frame, QStringLiteral("huge-names-designer"));
}

// Names are shown as typed, markup and all: the database's, a form's and a label's of nested tables, and a file's.
// The item of nested tables opens at once.
TEST_F(ItemWorkDrive, MarkupInNamesShowsAsTyped)
{
    const std::wstring path = folder.wide("<i>Markup.fwx");
    ASSERT_NO_FATAL_FAILURE(createMarkupLabel(path));
    ASSERT_NO_FATAL_FAILURE(startOn(path, 1));
    auto* bar = frame->findChild<StatusBar*>();
    ASSERT_NE(bar, nullptr);
    QLabel* filePane = nullptr;
    for (QLabel* pane : bar->findChildren<QLabel*>())
        if (pane->text() == bar->paneText(StatusBar::PANE_FILE))
            filePane = pane;
    ASSERT_NE(filePane, nullptr);
    EXPECT_TRUE(fwktest::shownText(filePane).contains(QStringLiteral("<i>Markup"))) << filePane->text().toStdString();
    doubleClickRow(0);
    ASSERT_TRUE(waitForForm(true));
    QLabel* label = nullptr;
    for (QLabel* candidate : form().viewport()->findChildren<QLabel*>())
        if (candidate->text().startsWith(QStringLiteral("<table>")))
            label = candidate;
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE(fwktest::shownText(label).startsWith(QStringLiteral("<table><tr><td><table><tr><td>")));
    EXPECT_TRUE(fwktest::shownText(left().getTitleBar()->findChild<QLabel*>())
                    .startsWith(QStringLiteral("<table><tr><td><table><tr><td>")));

    ASSERT_TRUE(fwktest::dropFiles(*form().viewport(), {folder.writeFile("<i>draft.txt", "text")}, QPoint(500, 40)));
    auto* file = fwktest::fieldControlOf<dataview::FileFieldCtrl>(form());
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(fwktest::shownText(file->getCaptionWindow()), QStringLiteral("<i>draft.txt"));
    fwktest::grabWidget(*frame, QStringLiteral("markup-shown-as-typed"));
}

TEST_F(ItemWorkDrive, AThousandCategoriesAndFormsStandInOrderAndANewItemTakesTheFormTypedInTheChoice)
{
    const std::wstring path = folder.wide("Many categories and forms.fwx");
    ASSERT_NO_FATAL_FAILURE(createManyCategoriesAndForms(path));
    ASSERT_NO_FATAL_FAILURE(startOn(path, 2));
    QStringList roots, expectedRoots{QStringLiteral("Work")};
    for (int n = 0; n < MANY; ++n)
        expectedRoots.append(numbered("Category", n));
    for (int row = 0; row < tree().topLevelItemCount(); ++row)
        roots.append(tree().topLevelItem(row)->text(0));
    EXPECT_EQ(roots, expectedRoots);

    // Ctrl+N: the choice lists every form by name; the name typed chooses one, and Enter takes it.
    QStringList forms;
    QString typedTo;
    const auto chosen = fwktest::whenModal<preview_mode::EntityListDlg>([&](preview_mode::EntityListDlg* dialog) {
        QAbstractItemModel& entries = *dialog->getList()->model();
        for (int row = 0; row < entries.rowCount(); ++row)
            forms.append(entries.index(row, 0).data().toString());
        QTest::keyClicks(dialog->getList(), QStringLiteral("Form 0777"));
        typedTo = dialog->getList()->currentIndex().data().toString();
        fwktest::grabWidget(*dialog, QStringLiteral("many-forms-choice"));
        QTest::keyClick(dialog->getList(), Qt::Key_Return);
    });
    ASSERT_TRUE(activateFrame());
    list().setFocus();
    press(Qt::Key_N, Qt::ControlModifier);
    ASSERT_TRUE(waitForForm(true));
    EXPECT_TRUE(*chosen);
    ASSERT_EQ(forms.size(), MANY + 1);
    EXPECT_EQ(forms.front(), QStringLiteral("Form 0000"));
    EXPECT_EQ(forms[MANY - 1], QStringLiteral("Form 0999"));
    EXPECT_EQ(forms.back(), QStringLiteral("Memo"));
    EXPECT_EQ(typedTo, QStringLiteral("Form 0777"));
    EXPECT_EQ(form().getWorkingEntity().name, L"Form 0777");
    EXPECT_TRUE(left().getTitleBar()->text().startsWith(QStringLiteral("Form 0777, created: ")));
    fwktest::grabWidget(*frame, QStringLiteral("many-forms-new-item"));
    ASSERT_TRUE(activateFrame());
    press(Qt::Key_Escape);
    EXPECT_TRUE(waitForForm(false));
}

TEST_F(ItemWorkDrive, ACategoryOfAThousandChildrenDeletedFromTheTreesMenuLeavesNoItemInIt)
{
    const std::wstring path = folder.wide("Many children.fwx");
    ASSERT_NO_FATAL_FAILURE(createWorkOfManyChildren(path));
    ASSERT_NO_FATAL_FAILURE(startOn(path, 2));
    ASSERT_EQ(category("Work")->childCount(), MANY);
    const std::vector<int> ids{list().getItemId(0), list().getItemId(1)};

    // A right click on Work, "Delete category", and Yes to the question about its items.
    const auto question = fwktest::answerNextBox(QMessageBox::Yes);
    const auto chosen = fwktest::chooseInNextPopupMenu(QStringLiteral("Delete category"));
    const QPoint onWork = tree().visualItemRect(category("Work")).center();
    QTest::mousePress(tree().viewport(), Qt::RightButton, {}, onWork);
    QTest::mouseRelease(tree().viewport(), Qt::RightButton, {}, onWork);
    EXPECT_TRUE(*chosen);
    EXPECT_TRUE(question->text.startsWith(QStringLiteral("2 item(s) belong to one or more categories")))
        << question->text.toStdString();
    previewtest::settle(data);
    ASSERT_EQ(tree().topLevelItemCount(), 1);
    EXPECT_EQ(tree().topLevelItem(0)->text(0), QStringLiteral("Home"));
    EXPECT_EQ(tree().topLevelItem(0)->childCount(), 0);
    for (int id : ids)
        EXPECT_TRUE(data.getUserItem(id).cats_mask.none()) << id;
    fwktest::grabWidget(*frame, QStringLiteral("many-children-deleted"));
}

TEST_F(ItemWorkDrive, AnItemOfAHugeKindAmongAThousandShowsItCutAndTakesTheKindAboveItByKey)
{
    const std::wstring path = folder.wide("Many kinds.fwx");
    ASSERT_NO_FATAL_FAILURE(createManyKinds(path));
    ASSERT_NO_FATAL_FAILURE(startOn(path, 2));
    const QString shown = QString::fromStdWString(hugeName().substr(0, zrgui::MAX_CELL_CHARACTERS));
    // Both items are Orders: the list's columns are the form's fields, Kind the second.
    ASSERT_EQ(list().getModel()->headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("Kind"));
    const auto drawnKind = [&](const char* title) {
        const zrgui::CellData cell = list().getCellForDrawing(rowTitled(QString::fromLatin1(title)), 1);
        QString text = cell.text;
        for (const zrgui::CellChunk& chunk : cell.chunks)
            text += chunk.text;
        return text;
    };
    EXPECT_TRUE(drawnKind("Alpha") == shown) << drawnKind("Alpha").size() << " characters";
    EXPECT_EQ(drawnKind("Beta"), QStringLiteral("Kind 0500"));

    // Opened: its box shows the huge kind cut, after every other; Up chooses the one above it, Ctrl+S stores it.
    doubleClickRow(rowTitled(QStringLiteral("Alpha")));
    ASSERT_TRUE(waitForForm(true));
    auto* kind = form().viewport()->findChild<QComboBox*>();
    ASSERT_NE(kind, nullptr);
    EXPECT_EQ(kind->count(), MANY + 2) << "the kinds and the empty choice";
    EXPECT_TRUE(kind->currentText() == shown) << kind->currentText().size() << " characters";
    fwktest::grabWidget(*frame, QStringLiteral("many-kinds-item"));
    kind->setFocus();
    press(Qt::Key_Up);
    EXPECT_EQ(kind->currentText(), QStringLiteral("Kind 0999"));
    press(Qt::Key_S, Qt::ControlModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return drawnKind("Alpha") == QStringLiteral("Kind 0999"); }, 10000));
    const dataengine::Entity order = data.getEntityDefByName(L"Order");
    EXPECT_EQ(data.getUserItem(list().getItemId(rowTitled(QStringLiteral("Alpha")))).fields.at(KIND).value,
              std::to_wstring(order.fields.at(KIND).value_collection().getValues().at(MANY - 1).id));
    press(Qt::Key_Escape);
    ASSERT_TRUE(waitForForm(false));
    fwktest::grabWidget(*frame, QStringLiteral("many-kinds-list"));
}

} // namespace
