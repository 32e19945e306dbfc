// The form window on its own: a form in design mode as mock-ups, an item in preview mode as live
// controls, the keys it keeps from the main window, and its save with the boxes the user sees.
#include "tests/dataview/FormTestSupport.h"

#include "common/ZRBitMask.h"
#include "dataengine/Properties.h"
#include "dataengine/Categories.h"
#include "dataengine/Category.h"
#include "platform/WindowMessages.h"
#include "tests/support/RepeatedText.h"
#include "tests/support/TemporaryFolder.h"
#include "zrgui/CellData.h"
#include "zrgui/ZRDateTimeCtrl.h"
#include "zrgui/ZRDropSource.h"
#include "zrgui/ZRRichEditCtrl.h"

#include <QAction>
#include <QDragEnterEvent>
#include <QMimeData>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

namespace formtest {
namespace {

// Lets a test choose the selection and the tool that the mouse would choose.
class InspectedDataDialog : public DataDialog {
public:
    using DataDialog::DataDialog;
    void select(std::vector<FieldCtrl*> selection)
    {
        m_Selection = std::move(selection);
        viewport()->update();
    }
    void setCurrentTool(int tool) { m_nCurrentTool = tool; }
};

class DataDialogTest : public FormTest {
protected:
    DataDialogTest()
    {
        form = makeContactForm();
        data.saveEntityDef(form);
    }

    // A host window with a Delete accelerator, as the main window has.
    void showInHost(DataDialog& dialog)
    {
        auto* layout = new QVBoxLayout(&host);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(&dialog);
        auto* accelerator = new QAction(&host);
        accelerator->setShortcut(QKeySequence::Delete);
        QObject::connect(accelerator, &QAction::triggered, [this] { ++commands; });
        host.addAction(accelerator);
        host.resize(460, 260);
        host.show();
        host.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&host));
    }

    void loadItem(DataDialog& dialog, const Entity& item)
    {
        dialog.setMode(false, &data);
        dialog.loadForm(item);
        dialog.layoutFields();
    }

    static void pump() { QTest::qWait(30); }

    Entity form;
    QWidget host;
    int commands = 0;
};

TEST_F(DataDialogTest, DesignModeShowsMockUpsOnTheFormsColourWithTheSelectionOnTopAndItsHandles)
{
    InspectedDataDialog dialog;
    dialog.setMode(true, &data);
    dialog.loadForm(form);
    showInHost(dialog);
    dialog.select({control(dialog, NAME), control(dialog, KIND)});
    EXPECT_TRUE(dialog.viewport()->findChildren<QWidget*>().isEmpty()) << "design mode makes no windows";

    const QImage image = fwktest::grabWidget(*dialog.viewport(), QStringLiteral("form_design"));
    const QColor forms(0xE0, 0xF0, 0xD0);
    EXPECT_EQ(image.pixelColor(3, 240), forms);
    // The primary selection's handles are red and filled, the other's black.
    EXPECT_EQ(image.pixelColor(160 - 8, 21), QColor(255, 0, 0));
    EXPECT_EQ(image.pixelColor(160 - 8, 121), QColor(0, 0, 0));
    // A label's handles would be white squares; an unselected field has none.
    EXPECT_EQ(image.pixelColor(160 - 8, 70), forms);
    // The edit mock-up is the white of an edit where the name does not cover it.
    EXPECT_EQ(image.pixelColor(165, 29), QColor(Qt::white));

    // The tab order tool shows each stop's number, from 1.
    dialog.setCurrentTool(FieldCtrl::TAB_ORDER_TOOL);
    const QImage badges = fwktest::grabWidget(*dialog.viewport(), QStringLiteral("form_design_tab_order"));
    EXPECT_EQ(badges.pixelColor(357, 11), QColor(Qt::black)) << "Name's badge at its top-right corner";
    // The badges leave the drop-down arrows and calendar buttons at the right end of their fields alone.
    for (int orderId : {KIND, BORN, MEETING}) {
        const RECT field = control(dialog, orderId)->getRect();
        const QRect buttons(field.right - 16, field.top, 16, field.bottom - field.top);
        EXPECT_EQ(badges.copy(buttons), image.copy(buttons)) << "field " << orderId;
        bool badge = false;
        for (int x = field.left; x < field.right - 16; ++x)
            badge = badge || badges.pixelColor(x, field.top + 2) == QColor(Qt::black);
        EXPECT_TRUE(badge) << "field " << orderId << " shows its number";
    }
}

TEST_F(DataDialogTest, PreviewShowsLiveControlsThatTabInTabOrderAndKeepTheirKeys)
{
    DataDialog dialog;
    showInHost(dialog);
    loadItem(dialog, newItem(data, form));
    fwktest::grabWidget(dialog, QStringLiteral("form_preview"));
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(window<QLabel>(dialog, LABEL), nullptr) << "a label takes no focus";

    // The first stop in tab order has the focus; Tab walks the stops in tab order and wraps around.
    std::vector<std::wstring> visited;
    for (int step = 0; step < 12; ++step) {
        const FieldCtrl* focused = owner(dialog, QApplication::focusWidget());
        ASSERT_NE(focused, nullptr) << "step " << step;
        if (visited.empty() || visited.back() != focused->getField().name())
            visited.push_back(focused->getField().name());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    const std::vector<std::wstring> order{L"Notes", L"Name", L"Kind", L"Born", L"Meeting"};
    ASSERT_GE(visited.size(), order.size());
    EXPECT_EQ(std::vector<std::wstring>(visited.begin(), visited.begin() + 5), order);

    // Delete edits the text of the field and never reaches the main window's accelerator.
    auto* name = window<zrgui::ZRRichEditCtrl>(dialog, NAME);
    name->setFocus();
    QTest::keyClicks(name, QStringLiteral("Abc"));
    QTest::keyClick(name, Qt::Key_Home);
    QTest::keyClick(name, Qt::Key_Delete);
    EXPECT_EQ(name->getWindowText(), L"bc");
    // A one-line edit takes no line break.
    QTest::keyClick(name, Qt::Key_Return);
    EXPECT_EQ(name->getWindowText(), L"bc");
    EXPECT_EQ(commands, 0);
}

TEST_F(DataDialogTest, ComboBoxOffersAnEmptyItemUnlessRequiredAndShowsNoChoiceForAStaleId)
{
    Entity open = form;
    open.fields.at(KIND).setStyle(0);
    data.saveEntityDef(open);
    Entity item = newItem(data, open);
    item.fields.at(KIND).value = L"99"; // an id the list no longer has
    item.fields.at(NAME).value = L"Ann";

    DataDialog dialog;
    showInHost(dialog);
    loadItem(dialog, item);
    auto* kind = window<QComboBox>(dialog, KIND);
    ASSERT_EQ(kind->count(), 3);
    EXPECT_TRUE(kind->itemText(0).isEmpty());
    EXPECT_EQ(kind->currentIndex(), -1);
    EXPECT_FALSE(dialog.isModified(item.cats_mask)) << "what the window shows after a load is unchanged";

    kind->setCurrentIndex(2);
    Entity shown;
    dialog.getShownItem(shown, item.cats_mask);
    EXPECT_EQ(shown.fields.at(KIND).value, kindId(open, 1));
    kind->setCurrentIndex(0);
    dialog.getShownItem(shown, item.cats_mask);
    EXPECT_EQ(shown.fields.at(KIND).value, L"");

    // Required: no empty item.
    dialog.clearForm();
    loadItem(dialog, newItem(data, form));
    EXPECT_EQ(window<QComboBox>(dialog, KIND)->count(), 2);
}

// A list entry of a million characters shows its first characters in the box, and choosing it stores its id.
TEST_F(DataDialogTest, AHugeListEntryShowsItsFirstCharactersAndIsChosenById)
{
    const std::wstring huge = fwktest::repeatedText(L"a long list entry ", 1000000);
    ASSERT_TRUE(form.fields.at(KIND).editValueCollection().addValue(huge, TYPE_TEXT));
    data.saveEntityDef(form);
    Entity item = newItem(data, form);
    item.fields.at(KIND).value = kindId(form, 2);

    DataDialog dialog;
    showInHost(dialog);
    loadItem(dialog, item);
    auto* kind = window<QComboBox>(dialog, KIND);
    ASSERT_EQ(kind->count(), 3);
    EXPECT_EQ(kind->currentIndex(), 2);
    EXPECT_TRUE(kind->currentText() == QString::fromStdWString(huge.substr(0, zrgui::MAX_CELL_CHARACTERS)))
        << kind->currentText().size() << " characters";

    // Up to the entry above and Down again: chosen by the keys, as a user would.
    kind->setFocus();
    QTest::keyClick(kind, Qt::Key_Up);
    EXPECT_EQ(kind->currentIndex(), 1);
    QTest::keyClick(kind, Qt::Key_Down);
    Entity shown;
    dialog.getShownItem(shown, item.cats_mask);
    EXPECT_EQ(shown.fields.at(KIND).value, kindId(form, 2));
}

// A label of a million characters: its caption is handed no more than its rectangle can show, and shows what the
// whole label would.
TEST_F(DataDialogTest, AHugeLabelFieldIsHandedOnlyWhatItsRectangleShows)
{
    const std::wstring huge = fwktest::repeatedText(L"a long label ", 1000000);
    form.fields.at(LABEL).setName(huge);
    form.fields.at(LABEL).setRect(RECT{10, 10, 150, 90});
    data.saveEntityDef(form);
    DataDialog dialog;
    showInHost(dialog);
    loadItem(dialog, newItem(data, form));
    const QList<QLabel*> captions = dialog.viewport()->findChildren<QLabel*>();
    ASSERT_EQ(captions.size(), 1);
    QLabel& caption = *captions.front();
    EXPECT_LT(caption.text().size(), 100000);
    EXPECT_TRUE(QString::fromStdWString(huge).startsWith(caption.text()));

    QLabel whole(QString::fromStdWString(huge), dialog.viewport());
    whole.setFont(caption.font());
    whole.setAlignment(caption.alignment());
    whole.setWordWrap(true);
    whole.setGeometry(caption.geometry());
    EXPECT_EQ(fwktest::grabWidget(caption, QStringLiteral("huge_label")), whole.grab().toImage());
}

// In the designer a field's name stands on one line, centred: a name longer than a line shows its first characters
// as a field named with just those would.
TEST_F(DataDialogTest, AHugeFieldNameIsDrawnInTheDesignerAsItsFirstCharacters)
{
    const std::wstring first =
        fwktest::repeatedText(L"left ", zrgui::MAX_CELL_CHARACTERS).substr(0, zrgui::MAX_CELL_CHARACTERS);
    Entity labelled(L"Labelled");
    labelled.addField(first + fwktest::repeatedText(L"right ", 1000000), TYPE_TEXT, REP_EDITBOX, 0,
                      RECT{10, 10, 210, 32}, false);
    labelled.addField(first, TYPE_TEXT, REP_EDITBOX, 0, RECT{10, 50, 210, 72}, false);
    DataDialog dialog;
    dialog.setMode(true, &data);
    dialog.loadForm(labelled);
    showInHost(dialog);
    const QImage image = fwktest::grabWidget(*dialog.viewport(), QStringLiteral("form_design_huge_name"));
    EXPECT_EQ(image.copy(10, 10, 200, 22), image.copy(10, 50, 200, 22));
}

class DataDialogSaveTest : public DataDialogTest {
protected:
    DataDialogSaveTest()
    {
        data.getSerializator().getCategories().addRootCategory(L"Work", 0);
        work = zrcommon::ZRBitMask(data.getSerializator().getCategories().getRootCategories().back().getValue().getMask());
    }

    int storedItems() { return data.getSerializator().getUserDataSet().size(); }

    std::wstring requiredMessage(int orderId)
    {
        const DatabaseScope scope(*data.getConnection());
        std::wstring message;
        form.fields.at(orderId).validate(L"", &message);
        return message;
    }

    // A new item of the form shown in the dialog and saved as it is: the save is refused with one message,
    // whose text this gives.
    QString refusedSaveMessage(DataDialog& dialog, const ScriptedAnswerer& answerer)
    {
        showInHost(dialog);
        loadItem(dialog, newItem(data, form));
        EXPECT_FALSE(dialog.save(work));
        EXPECT_EQ(answerer.texts.size(), 1);
        return answerer.texts.value(0);
    }

    zrcommon::ZRBitMask work;
};

TEST_F(DataDialogSaveTest, OfTwoInvalidFieldsTheFirstInTabOrderIsReportedAndFocusedAndNothingIsStored)
{
    DataDialog dialog;
    ScriptedAnswerer answerer;
    const QString message = refusedSaveMessage(dialog, answerer);
    EXPECT_EQ(message, QString::fromStdWString(requiredMessage(NAME)));
    EXPECT_FALSE(message.isEmpty());
    EXPECT_EQ(answerer.icons.value(0), QMessageBox::Critical);
    EXPECT_EQ(host.focusWidget(), window<QWidget>(dialog, NAME));
    EXPECT_EQ(storedItems(), 0);
    EXPECT_TRUE(dialog.isModified(work));
}

// The message about a required field labelled with a million characters keeps the beginning and the end of what it
// says, and leaves out the middle of the label.
TEST_F(DataDialogSaveTest, AMessageNamingAHugeFieldKeepsItsBeginningAndItsEnd)
{
    const std::wstring huge = fwktest::repeatedText(L"a long field name ", 1000000);
    form.fields.at(NAME).setName(huge);
    data.saveEntityDef(form);
    DataDialog dialog;
    ScriptedAnswerer answerer;
    const QString message = refusedSaveMessage(dialog, answerer);
    const QString whole = QString::fromStdWString(requiredMessage(NAME));
    EXPECT_LT(message.size(), 10000);
    EXPECT_TRUE(message.startsWith(whole.left(1000)) && message.endsWith(whole.right(1000)))
        << message.size() << " characters";
}

TEST_F(DataDialogSaveTest, TheCategoryCheckRefusesAnUnfiledItemOnlyWhileTheSettingIsOn)
{
    DataDialog dialog;
    showInHost(dialog);
    loadItem(dialog, newItem(data, form));
    window<zrgui::ZRRichEditCtrl>(dialog, NAME)->setWindowText(L"Ann");
    window<QComboBox>(dialog, KIND)->setCurrentIndex(0);

    ScriptedAnswerer answerer;
    EXPECT_FALSE(dialog.save(zrcommon::ZRBitMask()));
    ASSERT_EQ(answerer.texts, QStringList{QStringLiteral("You must assign this item to at least one category.")});
    EXPECT_EQ(answerer.icons[0], QMessageBox::Critical);
    EXPECT_EQ(storedItems(), 0);

    services.settings.enforce_category_assignment = false;
    EXPECT_TRUE(dialog.save(zrcommon::ZRBitMask()));
    EXPECT_EQ(storedItems(), 1);
    EXPECT_NE(dialog.getWorkingEntity().id, -1) << "the new item has its id";
    EXPECT_FALSE(dialog.isModified(zrcommon::ZRBitMask()));
    EXPECT_EQ(answerer.texts.size(), 1);
}

TEST_F(DataDialogSaveTest, AFieldOfARepresentationNoControlKnowsKeepsItsValueThroughLoadAndSave)
{
    // As a damaged or foreign database file may hold one.
    const int unknown = form.addField(L"Unknown", TYPE_TEXT, 4096, 0, RECT{10, 200, 100, 220}, false).orderid();
    data.saveEntityDef(form);
    UserEntity item = newItem(data, form);
    item.fields.at(unknown).value = L"kept";
    DataDialog dialog;
    showInHost(dialog);
    loadItem(dialog, item);
    EXPECT_EQ(control(dialog, unknown)->getFocusWindow(), nullptr) << "no window of its own";
    EXPECT_FALSE(dialog.isModified(item.cats_mask));

    window<zrgui::ZRRichEditCtrl>(dialog, NAME)->setWindowText(L"Ann");
    window<QComboBox>(dialog, KIND)->setCurrentIndex(0);
    ASSERT_TRUE(dialog.save(work));
    EXPECT_EQ(data.getUserItem(dialog.getWorkingEntity().id).fields.at(unknown).value, L"kept");
}

TEST_F(DataDialogSaveTest, AUniqueClashFromTheEngineIsShownAndLeavesAutosaveRunning)
{
    Entity unique = form;
    unique.fields.at(NAME).setStyle(unique.fields.at(NAME).style() | (STYLE_UNIQUE));
    data.saveEntityDef(unique);
    UserEntity first = newItem(data, unique);
    first.fields.at(NAME).value = L"Ann";
    first.fields.at(KIND).value = kindId(form, 0);
    data.saveUserItem(first, nullptr);

    DataDialog dialog;
    showInHost(dialog);
    loadItem(dialog, newItem(data, unique));
    window<zrgui::ZRRichEditCtrl>(dialog, NAME)->setWindowText(L"ann");
    window<QComboBox>(dialog, KIND)->setCurrentIndex(1);
    ScriptedAnswerer answerer;
    EXPECT_FALSE(dialog.save(work));
    ASSERT_EQ(answerer.texts.size(), 1);
    EXPECT_TRUE(answerer.texts[0].startsWith(QStringLiteral("Value in field 'Name' is not unique."))) << answerer.texts[0].toStdString();
    EXPECT_EQ(storedItems(), 1);
    EXPECT_EQ(data.getFlags() & DATA_FLAG_AUTOSAVE_PAUSED, 0);
    EXPECT_TRUE(dialog.isModified(work)) << "the values stay for the next try";
}

TEST_F(DataDialogSaveTest, AReloadIsOfferedOnlyForAChangeMadeElsewhere)
{
    UserEntity stored = newItem(data, form);
    stored.fields.at(NAME).value = L"Ann";
    stored.fields.at(KIND).value = kindId(form, 0);
    stored.cats_mask = work;
    data.saveUserItem(stored, nullptr);

    DataDialog dialog;
    showInHost(dialog);
    loadItem(dialog, data.getUserItem(stored.id));
    data.addListener(dialog.handle(), DATA_EVENT_ITEMS);
    ScriptedAnswerer answerer({QMessageBox::No, QMessageBox::Yes});

    // Its own save asks nothing.
    window<zrgui::ZRRichEditCtrl>(dialog, NAME)->setWindowText(L"Anne");
    ASSERT_TRUE(dialog.save(work));
    pump();
    EXPECT_TRUE(answerer.texts.isEmpty());

    // A change elsewhere: asked; No keeps the window as it is, Yes shows the stored item.
    const zrplatform::HWND elsewhere = reinterpret_cast<zrplatform::HWND>(0x51);
    UserEntity changed;
    static_cast<Entity&>(changed) = data.getUserItem(stored.id);
    changed.fields.at(NAME).value = L"Bob";
    data.saveUserItem(changed, elsewhere);
    pump();
    ASSERT_EQ(answerer.texts.size(), 1);
    EXPECT_EQ(answerer.texts[0], QStringLiteral("The item has been modified outside this window. Do you want to realod it?"));
    EXPECT_EQ(answerer.icons[0], QMessageBox::Warning);
    EXPECT_EQ(window<zrgui::ZRRichEditCtrl>(dialog, NAME)->getWindowText(), L"Anne");

    changed.fields.at(NAME).value = L"Carl";
    data.saveUserItem(changed, elsewhere);
    pump();
    ASSERT_EQ(answerer.texts.size(), 2);
    EXPECT_EQ(window<zrgui::ZRRichEditCtrl>(dialog, NAME)->getWindowText(), L"Carl");
    EXPECT_FALSE(dialog.isModified(work));
}

TEST_F(DataDialogTest, DroppedFilesGoSideBySideRightOfTheFieldsAndAnUnreadableOneIsReported)
{
    fwktest::TemporaryFolder folder;
    DataDialog dialog;
    showInHost(dialog);
    loadItem(dialog, newItem(data, form));
    const std::wstring missing = folder.wide("missing.txt");
    ScriptedAnswerer answerer;
    // Dropped onto Name: each file goes right of whatever it would cover, 20 apart.
    dialog.addFiles({folder.writeFile("a.txt", "a"), missing, folder.writeFile("a.txt", "b"), folder.writeFile("c.txt", "c")},
                    170, 15);
    ASSERT_EQ(answerer.texts.size(), 1);
    EXPECT_TRUE(answerer.texts[0].startsWith(
        QString::fromStdWString(L"Could not open the specified file (" + missing + L").\nReason: ")))
        << answerer.texts[0].toStdString();
    EXPECT_EQ(answerer.icons[0], QMessageBox::Critical);

    std::vector<std::pair<std::wstring, RECT>> placed;
    for (const auto& [orderId, field] : dialog.getWorkingEntity().userfields)
        placed.emplace_back(field.name(), field.pos());
    ASSERT_EQ(placed.size(), 3u);
    // Name ends at 360, Notes at 360 too: the first free place is 20 steps on from 170, at 370.
    EXPECT_EQ(placed[0], (std::pair<std::wstring, RECT>{L"a.txt", {370, 15, 498, 116}}));
    EXPECT_EQ(placed[1].first, L"a1.txt") << "a second file of the same name gets its own";
    // Each next one 20 right of what the one before shows (its icon and caption), 128 x 101 again.
    std::vector<RECT> shown;
    for (const FieldCtrl* control : dialog.getFieldControls())
        if (control->getField().type() == TYPE_FILE)
            shown.push_back(control->getRect());
    ASSERT_EQ(shown.size(), 3u);
    for (std::size_t i = 1; i < 3; ++i)
        EXPECT_EQ(placed[i].second, (RECT{shown[i - 1].right + 20, 15, shown[i - 1].right + 148, 116})) << i;
    EXPECT_EQ(dialog.countUserFieldsOfType(TYPE_FILE), 3);
    EXPECT_EQ(data.getFlags() & DATA_FLAG_AUTOSAVE_PAUSED, 0);

    // Files dragged out of the program itself are not taken back.
    std::unique_ptr<QMimeData> own(zrgui::ZRDropSource::createDataSource({folder.writeFile("d.txt", "d")}));
    QDragEnterEvent enter(QPoint(20, 200), Qt::CopyAction, own.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(dialog.viewport(), &enter);
    EXPECT_FALSE(enter.isAccepted());
}

TEST_F(DataDialogTest, TheDatabasesFontsReachTheFieldsWhenItsPropertiesChange)
{
    DataDialog dialog;
    showInHost(dialog);
    loadItem(dialog, newItem(data, form));
    Properties properties = *data.getProperties();
    properties.controls_font.setHeight(-17);
    properties.labels_font.setHeight(-23);
    data.setProperties(properties);
    pump();
    EXPECT_EQ(window<zrgui::ZRRichEditCtrl>(dialog, NAME)->font().pixelSize(), 17);
    EXPECT_EQ(window<zrgui::ZRDateTimeCtrl>(dialog, MEETING)->findChild<QLineEdit*>()->font().pixelSize(), 17);
    const auto labels = dialog.viewport()->findChildren<QLabel*>();
    ASSERT_EQ(labels.size(), 1);
    EXPECT_EQ(labels[0]->font().pixelSize(), 23);

    // Without a font of its own the window answers none, and its fields keep what they show.
    dialog.setFormFont(nullptr);
    EXPECT_FALSE(dialog.getFormFont().has_value());
    EXPECT_EQ(window<zrgui::ZRRichEditCtrl>(dialog, NAME)->font().pixelSize(), 17);
}

// An item as it is opened, in fields of the size the designer gives new ones.
class LoadedFieldsTest : public DataDialogTest {
protected:
    enum AppointmentField { WHEN, PLACE };

    LoadedFieldsTest()
    {
        Properties properties = *data.getProperties();
        properties.setUseSystemDateTimeFormat(false);
        properties.date_mask = L"Y-M-D";
        properties.time_mask = L"H:i:s";
        properties.controls_font.setFaceName(L"DejaVu Sans");
        properties.controls_font.setHeight(-15);
        data.setProperties(properties);
        appointment = Entity(L"Appointment");
        appointment.addField(L"When", TYPE_DATETIME, REP_DATETIME, 0, RECT{10, 10, 160, 30}, false);
        appointment.addField(L"Place", TYPE_TEXT, REP_EDITBOX, 0, RECT{10, 40, 210, 60}, false);
        data.saveEntityDef(appointment);
        UserEntity item = newItem(data, appointment);
        {
            const DatabaseScope scope(*data.getConnection());
            item.fields.at(WHEN).setValue(L"2024-05-17 14:30:00", false);
            item.fields.at(PLACE).setValue(L"Harbour office", false);
        }
        showInHost(dialog);
        loadItem(dialog, item);
        pump();
    }

    Entity appointment;
    DataDialog dialog;
};

TEST_F(LoadedFieldsTest, TheTimeOfADateTimeFieldIsShownWhole)
{
    auto* when = window<zrgui::ZRDateTimeCtrl>(dialog, WHEN);
    auto* time = when->findChild<QComboBox*>();
    auto* date = when->findChild<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_EQ(time->currentText(), QStringLiteral("14:30:00"));
    ASSERT_EQ(date->text(), QStringLiteral("2024-05-17"));
    fwktest::grabWidget(*when, QStringLiteral("form_preview_datetime_150"));
    // The list is as wide as its widest time; the date gives way, and nothing reaches past the field.
    EXPECT_GE(time->width(), time->sizeHint().width());
    EXPECT_LE(time->geometry().right(), when->width() - when->height() - 1);
    EXPECT_EQ(when->size(), QSize(150, 20));
}

// The rows of the picture that hold dark (text) pixels, in its left part.
std::pair<int, int> inkRows(const QImage& image)
{
    int top = -1;
    int bottom = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 3; x < 60; ++x)
            if (qGray(image.pixel(x, y)) < 96) {
                top = top < 0 ? y : top;
                bottom = y;
            }
    return {top, bottom};
}

TEST_F(LoadedFieldsTest, ALoadedOneLineTextStandsInsideItsFieldWhereTypingLeavesIt)
{
    auto* place = window<zrgui::ZRRichEditCtrl>(dialog, PLACE);
    ASSERT_EQ(place->getWindowText(), L"Harbour office");
    fwktest::grabWidget(dialog, QStringLiteral("form_preview_loaded"));
    const std::pair<int, int> loaded = inkRows(fwktest::grabWidget(*place, QStringLiteral("form_preview_one_line")));
    ASSERT_GE(loaded.first, 0);
    EXPECT_LT(loaded.second, place->height() - 2) << "clear of the bottom border";
    place->setFocus();
    QTest::keyClick(place, Qt::Key_End);
    QTest::keyClicks(place, QStringLiteral("s"));
    EXPECT_EQ(inkRows(place->grab().toImage()), loaded) << "the text stays where it was shown";
}

TEST_F(DataDialogTest, ACheckedCategoryReachesTheShownItemOnlyInPreview)
{
    DataDialog dialog;
    showInHost(dialog);
    loadItem(dialog, newItem(data, form));
    const std::wstring mask = zrcommon::ZRBitMask(L"100").getMask();
    EXPECT_EQ(dialog.handleMessage(zrplatform::WM_APP_CATEGORY_CHECKED, reinterpret_cast<zrplatform::WPARAM>(&mask), 1), 1);
    EXPECT_EQ(dialog.getWorkingEntity().cats_mask.getMask(), mask);
    EXPECT_EQ(dialog.handleMessage(zrplatform::WM_APP_CATEGORY_CHECKED, reinterpret_cast<zrplatform::WPARAM>(&mask), 0), 1);
    EXPECT_TRUE(dialog.getWorkingEntity().cats_mask.none());

    dialog.hide();
    EXPECT_EQ(dialog.handleMessage(zrplatform::WM_APP_CATEGORY_CHECKED, reinterpret_cast<zrplatform::WPARAM>(&mask), 1), 1);
    EXPECT_TRUE(dialog.getWorkingEntity().cats_mask.none());
}

TEST_F(DataDialogTest, ScrollBarsFollowTheFieldsAndTheControlsMoveWithTheScrollPosition)
{
    DataDialog dialog;
    showInHost(dialog);
    loadItem(dialog, newItem(data, form));
    host.resize(300, 150);
    QTest::qWait(20);
    QScrollBar* bar = dialog.horizontalScrollBar();
    ASSERT_TRUE(bar->isVisible());
    EXPECT_EQ(bar->maximum() + bar->pageStep(), 400 + 10 + 20);
    EXPECT_EQ(bar->pageStep(), dialog.viewport()->width());

    auto* meeting = window<zrgui::ZRDateTimeCtrl>(dialog, MEETING);
    bar->setValue(50);
    EXPECT_EQ(meeting->geometry().topLeft(), QPoint(160 - 50, 170 - dialog.verticalScrollBar()->value()));
    bar->triggerAction(QAbstractSlider::SliderPageStepSub);
    EXPECT_EQ(bar->value(), 0) << "a page up from less than a page goes to 0";
    bar->setValue(bar->maximum());
    bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(bar->value(), bar->maximum());

    host.resize(600, 400);
    QTest::qWait(20);
    EXPECT_FALSE(bar->isVisible());
}

} // namespace
} // namespace formtest
