/*
 * Drives the properties sheet of an open database through its real widgets and checks both what it
 * shows and what reaches the data. The fixture creates a fresh database file under fixed system
 * date and time formats, and the tests open sheets on it, go to a page and end with OK or Cancel.
 * Changes are gathered in the sheet's own copy of the properties until OK hands them over. Modal
 * dialogs are scripted before the click that opens them, because that click does not return until
 * they close. The password tests compare the whole file content before and after saves, read back
 * through a second Data object.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontDialog>
#include <QHelpEvent>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolTip>
#include <QRegularExpression>

#include <cstring>
#include <filesystem>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <vector>

#include "common/UTF8Conversion.h"
#include "common/crypt/ZRSHA256.h"
#include "dataengine/Category.h"
#include "dataengine/Data.h"
#include "dataengine/File2.h"
#include "dataengine/Image.h"
#include "dataengine/UserDataSet.h"
#include "platform/LocaleTimeFormats.h"
#include "shell/properties/ChangePasswordDlg.h"
#include "shell/properties/DataPage.h"
#include "shell/properties/ExportImportPage.h"
#include "shell/properties/FontsPage.h"
#include "shell/properties/GeneralPage.h"
#include "shell/properties/MaintenancePage.h"
#include "shell/properties/PropertiesDlg.h"
#include "shell/properties/SecurityPage.h"
#include "tests/shell/ShellDatabase.h"
#include "tests/support/ControlsFit.h"
#include "tests/support/GuiTestApp.h"
#include "tests/support/ScriptedAnswerer.h"
#include "tests/support/ShownText.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/WhenModal.h"

using fwktest::whenModal;
using properties::PropertiesDlg;

namespace {

// Positions of the pages in the tab widget, used both to select a tab and to fetch its page. They
// must follow the sheet's page order, or showPage casts the wrong page and returns null.
enum PageIndex { GENERAL = 0, DATA = 1, SECURITY = 2, FONTS = 3, MAINTENANCE = 4, EXPORT = 5 };

// The system's date and time pictures while it lives.
class SystemPictures : public zrplatform::LocaleTimeFormatsProvider {
public:
    // Replaces the provider for the whole process, so the formats stay in force until the next
    // install or until the fixture's destructor resets it. The short date also serves as the long
    // one.
    static void install(const std::wstring& shortDate, const std::wstring& time)
    {
        auto provider = std::make_shared<SystemPictures>();
        provider->m_Formats.shortDate = shortDate;
        provider->m_Formats.longDate = shortDate;
        provider->m_Formats.time = time;
        zrplatform::setLocaleTimeFormatsProvider(provider);
    }
    zrplatform::LocaleTimeFormats userDefault() const override { return m_Formats; }
    zrplatform::LocaleTimeFormats systemDefault() const override { return m_Formats; }

private:
    zrplatform::LocaleTimeFormats m_Formats;
};

// A click on the box itself, at the check box's left end.
void clickBox(QCheckBox* box)
{
    // A check box can be wider than its box and text, and a click in the empty part does nothing.
    // A point 6 pixels from the left edge stays on the box however wide the layout makes it.
    QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(6, box->height() / 2));
}

// What a database file holds for its user: forms, items, categories, and the bytes of its pictures and attached
// files as the engine reads them back.
struct StoredContent {
    std::vector<dataengine::Entity> forms;
    std::map<int, dataengine::UserEntity> items;
    std::map<std::wstring, std::wstring> categories;
    std::map<int, std::string> pictures;
    std::map<int, std::string> files;

    // Compares all five members, so an added member is included by itself provided its type can be
    // compared.
    bool operator==(const StoredContent&) const = default;

    // Which parts differ, for a failure's message.
    std::string differences(const StoredContent& other) const
    {
        // Stays empty when nothing differs. Forms, items and categories are just named, while
        // pictures and files are listed by id.
        std::string text;
        if (forms != other.forms)
            text += " forms";
        if (items != other.items)
            text += " items";
        if (categories != other.categories)
            text += " categories";
        // Walks the ids of this side. Both sides of the password tests are read with the same id
        // lists, so their keys agree. Pictures are shown by size, this side first: 120 bytes
        // against a missing one reads "(120 / 0 bytes)".
        for (const auto& [id, bytes] : pictures)
            if (other.pictures.count(id) == 0 || other.pictures.at(id) != bytes)
                text += " picture " + std::to_string(id) + " (" + std::to_string(bytes.size()) + " / " +
                        std::to_string(other.pictures.count(id) ? other.pictures.at(id).size() : 0) + " bytes)";
        // Files are shown by their content, which is short text in these tests.
        for (const auto& [id, bytes] : files)
            if (other.files.count(id) == 0 || other.files.at(id) != bytes)
                text += " file " + std::to_string(id) + " (" + bytes + " / " +
                        (other.files.count(id) ? other.files.at(id) : std::string()) + ")";
        return text;
    }

    // Reads everything through the engine, so encrypted data is compared in its decoded form. The
    // ids must be those that storeImage and storeFile returned.
    static StoredContent of(dataengine::Data& data, const std::vector<int>& pictureIds, const std::vector<int>& fileIds)
    {
        StoredContent content;
        content.forms = data.getEntityDefs();
        dataengine::UserDataSet& items = data.getSerializator().getUserDataSet();
        // The loop ends at the first object that is null or not a UserEntity. Items are copied
        // into the map, so the result outlives the data object it was read from.
        if (items.initIterator())
            while (const auto* item = dynamic_cast<const dataengine::UserEntity*>(items.getNextObject()))
                content.items.emplace(item->id, *item);
        // Keyed by name, so the category names in a test have to differ for each to be compared.
        for (const dataengine::Category& category : data.getSerializator().getCategories().getAllCategories())
            content.categories[category.getName()] = category.getValue().getMask();
        for (int id : pictureIds) {
            dataengine::Image picture;
            // The call to getImage comes first and fills the picture whose bytes are then copied.
            // The explicit size keeps zero bytes, and a failed read leaves a marker text under the
            // id instead of dropping it.
            content.pictures[id] = data.getImage(id, &picture)
                                       ? std::string(reinterpret_cast<const char*>(picture.getData()), picture.getSize())
                                       : "(unreadable)";
        }
        for (int id : fileIds) {
            dataengine::File2 file(dataengine::File2::FLAG_CONTENT);
            // A file needs both a successful read and a data pointer, since a string cannot be
            // built from null.
            content.files[id] = data.getFile(id, &file) && file.getData()
                                    ? std::string(reinterpret_cast<const char*>(file.getData()), file.getSize())
                                    : "(unreadable)";
        }
        return content;
    }
};

class PropertiesDlgTest : public ::testing::Test {
protected:
    // Names with markup in them, which are shown as they stand on disk.
    PropertiesDlgTest() : path(folder.wide("<b>R&amp;D/<i>Notes.fwx"))
    {
        std::filesystem::create_directory(folder.path() / "<b>R&amp;D");
        // Installed before the database is created and opened, so that the expected texts do not
        // depend on the locale of the machine.
        SystemPictures::install(L"dd.MM.yyyy", L"HH:mm");
        shelltest::createDatabase(path);
        // An EXPECT, because the fatal ASSERT macros return from the function and cannot be used
        // in a constructor.
        EXPECT_EQ(shelltest::openAndLoad(data, path), 0);
    }
    ~PropertiesDlgTest() override
    {
        // Closed here while the members still exist, ahead of the folder that holds the file.
        data.closeDatabase();
        // The provider is global to the process, so leaving it in place would carry this test's
        // formats into the next one.
        zrplatform::setLocaleTimeFormatsProvider(nullptr);
    }

    // The data must outlive the returned sheet. Events are processed once so that the pages are
    // laid out and shown before a test clicks on them or grabs them.
    std::unique_ptr<PropertiesDlg> openSheet(bool designMode = true)
    {
        auto sheet = std::make_unique<PropertiesDlg>(data, designMode);
        sheet->show();
        QCoreApplication::processEvents();
        return sheet;
    }
    // Selects the tab first, as the user would, and then returns its page. The result is null if
    // the page at the index is not of the type asked for, and it belongs to the sheet.
    template <class Page>
    Page* showPage(PropertiesDlg& sheet, int index)
    {
        sheet.tabWidget()->setCurrentIndex(index);
        QCoreApplication::processEvents();
        return dynamic_cast<Page*>(sheet.getPage(index));
    }
    // Changes a copy and hands it back through setProperties, so the data sees one complete new
    // set instead of fields altered behind its back.
    void setProperties(const std::function<void(dataengine::Properties&)>& change)
    {
        dataengine::Properties properties = *data.getProperties();
        change(properties);
        data.setProperties(properties);
    }

    // Items of both forms under a category, two pictures and two attached files, saved to the file.
    void fillAndSave()
    {
        data.addRootCategory(L"Filed");
        // Odd numbers become notes and even ones contacts: items 1, 3 and 5 are of the first form,
        // 2 and 4 of the second.
        for (int i = 1; i <= 5; ++i)
            shelltest::addItem(data, i % 2 ? L"Note" : L"Contact", L"Item " + std::to_wstring(i));
        for (int i = 0; i < 2; ++i) {
            // The pictures are 4 by 3 and 5 by 3 pixels in different colours, so two pictures
            // swapped on the way to the file would not compare equal.
            QImage image(4 + i, 3, QImage::Format_RGB32);
            image.fill(QColor(40 * i, 120, 200));
            const std::wstring picturePath = folder.wide("picture" + std::to_string(i) + ".png");
            ASSERT_TRUE(image.save(QString::fromStdWString(picturePath)));
            dataengine::Image picture;
            ASSERT_TRUE(picture.loadFromFile(picturePath));
            pictureIds.push_back(data.storeImage(picture));
            dataengine::File2 file(dataengine::File2::FLAG_CONTENT);
            // Holds a zero byte and a line break to show that files are kept as raw bytes. The
            // size less one drops just the closing zero, giving 19 bytes, and 20 with the number
            // added. Built from the bare pointer the string would stop after "attached ".
            static constexpr char bytes[] = "attached \0\r\n bytes ";
            const std::string content = std::string(bytes, sizeof(bytes) - 1) + std::to_string(i);
            ASSERT_EQ(file.loadFromFile(folder.writeFile("file" + std::to_string(i) + ".bin", content)), 0);
            fileIds.push_back(data.storeFile(file));
        }
        ASSERT_EQ(data.runUpdate(true, std::wstring()), 0);
        // The file as it reads back before any password change.
        const std::optional<StoredContent> saved = reopen(std::wstring());
        // The fatal checks leave only this helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE
        // to stop as well.
        ASSERT_TRUE(saved.has_value());
        stored = *saved;
        // The counts make sure that later comparisons are made against real content and not
        // between two empty sets.
        ASSERT_EQ(stored.items.size(), 5u);
        ASSERT_EQ(stored.pictures.size(), 2u);
        ASSERT_EQ(stored.files.size(), 2u);
    }
    // The file's content as a new Data reads it with the password; empty when it cannot be loaded.
    std::optional<StoredContent> reopen(const std::wstring& password)
    {
        // A separate object that shares nothing in memory with the fixture's data, so what it
        // finds must have come from the file.
        dataengine::Data reopened(true);
        // Loading reports success with 0. Any other result becomes an empty optional, which the
        // callers check before they look at the content.
        if (shelltest::openAndLoad(reopened, path, password) != 0)
            return std::nullopt;
        StoredContent content = StoredContent::of(reopened, pictureIds, fileIds);
        reopened.closeDatabase();
        return content;
    }

    // The order of the members matters: the path is made from the folder, and members are
    // destroyed in reverse, so the data goes before the folder with its file.
    fwktest::TemporaryFolder folder;
    std::wstring path;
    dataengine::Data data{true};
    std::vector<int> pictureIds;
    std::vector<int> fileIds;
    StoredContent stored;
};

TEST_F(PropertiesDlgTest, GeneralPageDescribesTheOpenDatabase)
{
    shelltest::addItem(data, L"Note", L"First");
    shelltest::addItem(data, L"Contact", L"Second");
    auto sheet = openSheet();
    auto* general = showPage<properties::GeneralPage>(*sheet, GENERAL);
    // The file's name comes without its extension, and its markup is not interpreted.
    EXPECT_EQ(general->fieldText(1044), "<i>Notes");
    // The folder ends with a slash, and the "&amp;" in it stays as five characters instead of
    // turning into a single ampersand.
    const QString shownFolder = QString::fromStdString(folder.path().string()) + "/<b>R&amp;D/";
    EXPECT_EQ(general->fieldText(1045), shownFolder);
    QStringList shown;
    QLabel* pathLabel = nullptr;
    for (QLabel* label : general->findChildren<QLabel*>()) {
        // Asks what the label shows on screen, which would differ from the name if the label took
        // it for rich text. The field text above cannot tell that.
        shown.append(fwktest::shownText(label));
        if (!label->toolTip().isEmpty())
            pathLabel = label;
    }
    EXPECT_TRUE(shown.contains("<i>Notes")) << shown.join('|').toStdString();
    // The path's label shows the whole folder in its tool tip.
    ASSERT_NE(pathLabel, nullptr);
    const QPoint centre = pathLabel->rect().center();
    // The event is sent straight to the label, so the test needs no real mouse and no hover delay.
    QHelpEvent hover(QEvent::ToolTip, centre, pathLabel->mapToGlobal(centre));
    QApplication::sendEvent(pathLabel, &hover);
    EXPECT_EQ(fwktest::shownToolTip().toStdString(), shownFolder.toStdString());
    // The tip is a window of its own and would otherwise stay up beyond this check.
    QToolTip::hideText();
    EXPECT_EQ(general->fieldText(1053), "2");
    EXPECT_TRUE(general->fieldText(1048).contains('.'));
    EXPECT_FALSE(general->fieldText(1047).isEmpty());
    fwktest::grabWidget(*sheet, "properties-general");
}

TEST_F(PropertiesDlgTest, AllSixTabsShowAndEveryPageFitsInOneSize)
{
    auto sheet = openSheet();
    // The last argument is the number of tabs expected, one for each entry of PageIndex.
    fwktest::expectEveryTabFitsInOneSize(*sheet->tabWidget(), "properties-tab", 6);
}

TEST_F(PropertiesDlgTest, DateTimeFormatsWithAndWithoutTheSystemsAndUnlistedMasksKept)
{
    // This pair is missing from the page's own list, which is what puts the combo box into its
    // state without a selection.
    setProperties([](dataengine::Properties& p) {
        p.use_system_datetime_format = false;
        p.date_mask = L"m/d/Y";
        p.time_mask = L"H:i";
    });
    auto sheet = openSheet();
    auto* page = showPage<properties::DataPage>(*sheet, DATA);
    // The database's masks are none of the four: nothing is selected, and OK keeps them.
    EXPECT_FALSE(page->systemDateTimeCheck()->isChecked());
    EXPECT_EQ(page->formatCombo()->count(), 4);
    EXPECT_EQ(page->formatCombo()->currentIndex(), -1);
    EXPECT_EQ(page->formatCombo()->itemText(1), "Y-m-d H:i");

    // System formats on: one entry, the converted pictures, disabled.
    clickBox(page->systemDateTimeCheck());
    EXPECT_EQ(page->formatCombo()->count(), 1);
    // Comes from the fixture's pictures: dd.MM.yyyy turns into D.M.Y and HH:mm into H:i.
    EXPECT_EQ(page->formatCombo()->itemText(0), "D.M.Y H:i");
    EXPECT_FALSE(page->formatCombo()->isEnabled());
    // The sample shows a moment that changes between runs, so just its form is checked. The
    // pattern is tied to the start but not to the end.
    EXPECT_TRUE(QRegularExpression("^\\d\\d\\.\\d\\d\\.\\d{4} \\d\\d:\\d\\d").match(page->sampleEdit()->text()).hasMatch())
        << page->sampleEdit()->text().toStdString();
    fwktest::grabWidget(*sheet, "properties-data-system");

    // Off again: the four internal pairs, the database's own masks still unlisted.
    clickBox(page->systemDateTimeCheck());
    EXPECT_EQ(page->formatCombo()->count(), 4);
    EXPECT_TRUE(page->formatCombo()->isEnabled());
    QTest::mouseClick(sheet->okButton(), Qt::LeftButton);
    // OK with nothing selected must not write an empty or a first entry over the masks that the
    // database had.
    EXPECT_EQ(data.getProperties()->date_mask, L"m/d/Y");
    EXPECT_FALSE(data.getProperties()->use_system_datetime_format);

    // A listed pair chosen by the user is stored.
    auto again = openSheet();
    page = showPage<properties::DataPage>(*again, DATA);
    // Chosen by position, so this relies on the D-M-Y pair being third in the list.
    page->formatCombo()->setCurrentIndex(2);
    QTest::mouseClick(again->okButton(), Qt::LeftButton);
    EXPECT_EQ(data.getProperties()->date_mask, L"D-M-Y");
}

TEST_F(PropertiesDlgTest, UnconvertibleSystemPictureIsRefusedWithAMessage)
{
    // The database uses the system's formats, which have since become unconvertible: the page says so and
    // falls back to the internal formats instead of failing.
    ASSERT_TRUE(data.getProperties()->use_system_datetime_format);
    // Installed after the fixture opened the database, so the stored choice of system formats now
    // meets a picture that the page cannot convert.
    SystemPictures::install(L"yyyy gg MM", L"HH:mm");
    // Has to exist before the sheet opens, because the first message comes up while the page is
    // being prepared and would wait for an answer.
    fwktest::ScriptedAnswerer answerer;
    auto sheet = openSheet();
    auto* page = showPage<properties::DataPage>(*sheet, DATA);
    ASSERT_EQ(answerer.texts.size(), 1);
    EXPECT_EQ(answerer.texts.front(), "Fernwick cannot recognize current system date/time settings.");
    EXPECT_EQ(answerer.icons.front(), QMessageBox::NoIcon);
    // The fallback shows in the page: the box is cleared and the four internal pairs are back in
    // the list.
    EXPECT_FALSE(page->systemDateTimeCheck()->isChecked());
    EXPECT_EQ(page->formatCombo()->count(), 4);

    // Checking the box again is refused the same way.
    clickBox(page->systemDateTimeCheck());
    // The answerer gathers texts over its whole life, so the second refusal makes two and is the
    // last one.
    ASSERT_EQ(answerer.texts.size(), 2);
    EXPECT_EQ(answerer.texts.back(), "Fernwick cannot recognize current system date/time settings.");
    // The click had checked the box, so the refusal has to clear it again.
    EXPECT_FALSE(page->systemDateTimeCheck()->isChecked());
    EXPECT_TRUE(page->formatCombo()->isEnabled());
}

TEST_F(PropertiesDlgTest, DecimalPointAndReminderPeriod)
{
    auto sheet = openSheet();
    auto* page = showPage<properties::DataPage>(*sheet, DATA);
    EXPECT_TRUE(page->systemDecimalPointCheck()->isChecked());
    // The choice is closed while the system's decimal point is used, and unchecking the box opens
    // it.
    EXPECT_FALSE(page->decimalPointCombo()->isEnabled());
    clickBox(page->systemDecimalPointCheck());
    EXPECT_TRUE(page->decimalPointCombo()->isEnabled());
    page->decimalPointCombo()->setCurrentIndex(page->decimalPointCombo()->findText(","));

    QSlider* slider = page->reminderSlider();
    // Values outside the range are pulled to its ends: 0 gives 1 and 61 gives 60. The 15 comes
    // last on purpose, since it is the value that OK stores below.
    for (const auto& [set, shown] : {std::pair{0, "1"}, std::pair{1, "1"}, std::pair{61, "60"}, std::pair{15, "15"}}) {
        slider->setValue(set);
        EXPECT_EQ(page->reminderEdit()->text(), shown) << set;
    }
    // The slider has moved four times by now, yet the data still holds its earlier 2.
    EXPECT_EQ(data.getProperties()->alarm_postpone_period, 2) << "stored only by OK or Apply";
    QTest::mouseClick(sheet->okButton(), Qt::LeftButton);
    EXPECT_EQ(data.getProperties()->alarm_postpone_period, 15);
    EXPECT_FALSE(data.getProperties()->use_system_dec_point);
    EXPECT_EQ(data.getProperties()->decimal_point, L',');
}

TEST_F(PropertiesDlgTest, SeparatorIsSelectedAndAnUnlistedOneIsRefused)
{
    for (const auto& [stored, index] : {std::pair{L';', 0}, std::pair{L' ', 2}}) {
        // Copies the loop's value into the lambda under the same name, as not every compiler lets
        // a structured binding be captured directly. This name hides the fixture's stored content
        // here.
        setProperties([stored = stored](dataengine::Properties& p) { p.csv_separator = stored; });
        auto sheet = openSheet();
        EXPECT_EQ(showPage<properties::ExportImportPage>(*sheet, EXPORT)->separatorCombo()->currentIndex(), index);
    }
    // A tab is not among the listed separators, so the page has nothing to select.
    setProperties([](dataengine::Properties& p) { p.csv_separator = L'\t'; });
    auto sheet = openSheet();
    auto* page = showPage<properties::ExportImportPage>(*sheet, EXPORT);
    EXPECT_EQ(page->separatorCombo()->currentIndex(), -1);
    fwktest::ScriptedAnswerer answerer;
    QTest::mouseClick(sheet->okButton(), Qt::LeftButton);
    ASSERT_EQ(answerer.texts.size(), 1);
    EXPECT_EQ(answerer.texts.front(), "CSV Separator cannot be empty. Please correct this.");
    EXPECT_EQ(answerer.icons.front(), QMessageBox::Warning);
    // The refused OK keeps the sheet open, so the user can correct the choice and press OK again,
    // as the next lines do.
    EXPECT_TRUE(sheet->isVisible());
    page->separatorCombo()->setCurrentIndex(0);
    QTest::mouseClick(sheet->okButton(), Qt::LeftButton);
    EXPECT_EQ(data.getProperties()->csv_separator, L';');
}

TEST_F(PropertiesDlgTest, FontDialogRoundTripKeepsTheStoredBytesAndAChoiceIsTaken)
{
    // A copy taken before the sheet opens, to compare with after the dialogs have run.
    const dataengine::FontSetting before = data.getProperties()->lists_font;
    auto sheet = openSheet();
    auto* page = showPage<properties::FontsPage>(*sheet, FONTS);
    fwktest::grabWidget(*sheet, "properties-fonts");
    // Set up before the click, because the click runs the dialog's own event loop and returns once
    // it is closed.
    whenModal<QFontDialog>([](QFontDialog* dialog) { dialog->accept(); });
    QTest::mouseClick(page->selectButton(1078), Qt::LeftButton);
    // Compares the raw bytes, so details that a QFont does not carry also have to survive.
    // Converting the font to a QFont and back without a change by the user would be enough to fail
    // here.
    EXPECT_EQ(std::memcmp(&sheet->getPropertiesCopy().lists_font, &before, sizeof(zrplatform::LOGFONTW)), 0);

    whenModal<QFontDialog>([](QFontDialog* dialog) {
        QFont bold("DejaVu Sans");
        bold.setPixelSize(20);
        bold.setBold(true);
        dialog->setCurrentFont(bold);
        dialog->accept();
    });
    QTest::mouseClick(page->selectButton(1078), Qt::LeftButton);
    // Refers to the sheet's working copy and stays valid as long as the sheet does. The chosen
    // font has not been applied to the data at this point.
    const dataengine::FontSetting& chosen = sheet->getPropertiesCopy().lists_font;
    EXPECT_EQ(chosen.getFaceName(), L"DejaVu Sans");
    // A negative height gives the character height in pixels, so a pixel size of 20 is stored as
    // -20.
    EXPECT_EQ(chosen.lfHeight, -20);
    EXPECT_EQ(chosen.lfWeight, 700);
    // The dialog offers no such choice to this test, so the character set is carried over from the
    // font set before.
    EXPECT_EQ(chosen.lfCharSet, before.lfCharSet);
    EXPECT_TRUE(page->sample(1079)->text().startsWith("DejaVu Sans")) << page->sample(1079)->text().toStdString();
    EXPECT_TRUE(page->sample(1079)->text().contains("Bold"));
}

// The idle moment after the font dialog closes, with no further input in the sheet, enables Apply.
TEST_F(PropertiesDlgTest, ApplyIsEnabledAsSoonAsAChosenFontComesBack)
{
    auto sheet = openSheet();
    QTabBar* tabs = sheet->tabWidget()->tabBar();
    // A real click on the tab, unlike showPage, so the sheet goes through the same input as with a
    // user.
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(FONTS).center());
    auto* page = dynamic_cast<properties::FontsPage*>(sheet->getActivePage());
    ASSERT_NE(page, nullptr);
    // Apply must be seen disabled first, or finding it enabled at the end would say nothing about
    // the font.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !sheet->applyButton()->isEnabled(); }, 5000));
    whenModal<QFontDialog>([](QFontDialog* dialog) {
        QFont larger("DejaVu Sans");
        larger.setPixelSize(19);
        dialog->setCurrentFont(larger);
        // Presses the dialog's own OK button instead of calling accept(), so the dialog closes by
        // the same input a user gives.
        QTest::mouseClick(dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
    });
    QTest::mouseClick(page->selectButton(1078), Qt::LeftButton);
    ASSERT_EQ(sheet->getPropertiesCopy().lists_font.lfHeight, -19);
    // Just waits and sends no input. Any further click or key could itself bring the update and
    // hide a missing one.
    EXPECT_TRUE(QTest::qWaitFor([&] { return sheet->applyButton()->isEnabled(); }, 5000));
}

TEST_F(PropertiesDlgTest, LabelsFontOnlyInDesignMode)
{
    for (bool design : {false, true}) {
        auto sheet = openSheet(design);
        auto* page = showPage<properties::FontsPage>(*sheet, FONTS);
        // The labels font can be changed in design mode only, and its sample follows the button.
        // The button checked last stays enabled in both modes.
        EXPECT_EQ(page->selectButton(1080)->isEnabled(), design);
        EXPECT_EQ(page->sample(1081)->isEnabled(), design);
        EXPECT_TRUE(page->selectButton(1078)->isEnabled());
    }
}

TEST_F(PropertiesDlgTest, ChangePasswordChecks)
{
    const QString tooShort = "New password is too short. It must have at least 6 characters.";
    const QString same = "New password is the same as the old one!";
    const QString differ = "The new password and repeated new password are not the same. Please type them again.";
    const QString wrongOld = "The old password is incorrect!";
    // One attempt: the password in force, the three texts typed, and the outcome. The last field
    // says whether a refusal clears both new fields.
    struct Case {
        std::wstring current;
        QString old, fresh, repeat;
        bool accepted;
        QString message;
        bool newFieldsEmptied;
    };
    // The rows cover the edges of the rules. Five characters are too few, but none at all is
    // accepted and removes the password. Upper and lower case differ, so OLDPASS is a new password
    // when typed as one and a wrong one when typed as the old. An empty new password beside "x"
    // counts as differing, not as too short.
    const Case cases[] = {
        {L"", "", "secret1", "secret1", true, "", false},
        {L"", "x", "secret1", "secret1", false, wrongOld, false},
        {L"oldpass", "oldpass", "abcde", "abcde", false, tooShort, true},
        {L"oldpass", "oldpass", "", "", true, "", false},
        {L"oldpass", "oldpass", "oldpass", "oldpass", false, same, false},
        {L"oldpass", "oldpass", "OLDPASS", "OLDPASS", true, "", false},
        {L"oldpass", "OLDPASS", "newpass1", "newpass1", false, wrongOld, false},
        {L"oldpass", "oldpass", "newpass1", "newpass2", false, differ, true},
        {L"oldpass", "oldpass", "", "x", false, differ, true},
    };
    for (const Case& c : cases) {
        properties::ChangePasswordDlg dialog(c.current);
        dialog.show();
        QTest::keyClicks(dialog.oldPasswordEdit(), c.old);
        QTest::keyClicks(dialog.newPasswordEdit(), c.fresh);
        QTest::keyClicks(dialog.repeatPasswordEdit(), c.repeat);
        // Created anew for each case, so its list of texts holds the messages of this case alone.
        fwktest::ScriptedAnswerer answerer;
        // Return in the last field confirms the dialog as the user would, so the checks run on the
        // way a key press takes.
        QTest::keyClick(dialog.repeatPasswordEdit(), Qt::Key_Return);
        const std::string label = c.old.toStdString() + "/" + c.fresh.toStdString() + "/" + c.repeat.toStdString();
        EXPECT_EQ(dialog.result() == QDialog::Accepted, c.accepted) << label;
        if (c.accepted) {
            EXPECT_TRUE(answerer.texts.isEmpty()) << label;
            // The accepted password is given out exactly as typed, including the empty one that
            // removes it.
            EXPECT_EQ(dialog.getNewPassword(), c.fresh.toStdWString()) << label;
            continue;
        }
        ASSERT_EQ(answerer.texts.size(), 1) << label;
        EXPECT_EQ(answerer.texts.front(), c.message) << label;
        // A wrong old password is shown as an error, and the other refusals as warnings.
        EXPECT_EQ(answerer.icons.front(), c.message == wrongOld ? QMessageBox::Critical : QMessageBox::Warning) << label;
        EXPECT_TRUE(dialog.isVisible()) << label;
        // After a wrong old password the two "secret1" texts must still be there. After "abcde"
        // was refused as too short both fields must be empty.
        EXPECT_EQ(dialog.newPasswordEdit()->text().isEmpty() && dialog.repeatPasswordEdit()->text().isEmpty(),
                  c.newFieldsEmptied || (c.fresh.isEmpty() && c.repeat.isEmpty()))
            << label;
        EXPECT_EQ(dialog.oldPasswordEdit()->text(), c.old) << label;
    }
}

TEST_F(PropertiesDlgTest, SecurityPageShowsSixPlaceholdersOrNothing)
{
    // With 0, 2 and 22 characters the field shows nothing, then six stars both times, so the
    // length of a password cannot be read from the page.
    for (const std::wstring password : {L"", L"ab", L"a-much-longer-password"}) {
        data.setPassword(password);
        auto sheet = openSheet();
        auto* page = showPage<properties::SecurityPage>(*sheet, SECURITY);
        EXPECT_EQ(page->passwordEdit()->text(), password.empty() ? "" : "******");
        EXPECT_EQ(page->passwordEdit()->echoMode(), QLineEdit::Password);
    }
}

TEST_F(PropertiesDlgTest, CancelledSheetLeavesThePasswordAndOkOnlyMarksTheRewrite)
{
    auto sheet = openSheet();
    auto* page = showPage<properties::SecurityPage>(*sheet, SECURITY);
    whenModal<properties::ChangePasswordDlg>([](properties::ChangePasswordDlg* dialog) {
        // The old password field is left alone, which is right because this database has no
        // password yet.
        dialog->newPasswordEdit()->setText("brand-new");
        dialog->repeatPasswordEdit()->setText("brand-new");
        dialog->accept();
    });
    QTest::mouseClick(page->changeButton(), Qt::LeftButton);
    EXPECT_EQ(page->passwordEdit()->text(), "******");
    // Called directly, so the test need not wait for the idle moment that updates Apply.
    sheet->onKickIdle();
    EXPECT_TRUE(sheet->applyButton()->isEnabled());
    QTest::mouseClick(sheet->cancelButton(), Qt::LeftButton);
    // The page already showed the placeholder, so the new password existed in the sheet, but
    // Cancel must drop it and leave the data unmodified.
    EXPECT_EQ(data.getPassword(), L"");
    EXPECT_FALSE(data.isModified());

    // An unchanged password copy leaves the password alone.
    auto unchanged = openSheet();
    QTest::mouseClick(unchanged->okButton(), Qt::LeftButton);
    EXPECT_EQ(data.getPassword(), L"");
}

TEST_F(PropertiesDlgTest, VerifyFixRepairsAWrongCountAtOnceAndTheNextSaveStoresIt)
{
    const dataengine::Category a = data.getSerializator().getCategories().addRootCategory(L"A", 0);
    // The item is filed under the category through its mask, which brings the category's count for
    // the Note form to one.
    shelltest::addItem(data, L"Note", L"Filed", a.getValue().getMask());
    ASSERT_EQ(data.runUpdate(true, std::wstring()), 0);
    // The stored count says two where one item is filed.
    dataengine::Category wrong = data.getSerializator().getCategories().findByMask(a.getValue());
    const int noteForm = data.getEntityDefByName(L"Note").defid;
    // Raises the count from 1 to 2 on a copy, and updateCategory puts that copy in place of the
    // right one.
    wrong.changeFormCount(noteForm, true);
    data.updateCategory(wrong);
    // Proves that the fault is really in place. Otherwise the first verification would find
    // nothing and the reason would be unclear.
    ASSERT_EQ(data.getSerializator().getCategories().findByMask(a.getValue()).getFormStatistics().at(noteForm), 2);

    auto sheet = openSheet();
    auto* page = showPage<properties::MaintenancePage>(*sheet, MAINTENANCE);
    fwktest::grabWidget(*sheet, "properties-maintenance");
    // The button is pressed twice: the first run repairs the one wrong count and the second finds
    // nothing, so the repair took effect in memory at once.
    for (const char* expected :
         {"Verification completed. Found and fixed 1 issues.", "Verification completed. No issues found."}) {
        fwktest::ScriptedAnswerer answerer;
        QTest::mouseClick(page->verifyButton(), Qt::LeftButton);
        ASSERT_EQ(answerer.texts.size(), 1);
        EXPECT_EQ(answerer.texts.front(), expected);
        EXPECT_EQ(answerer.icons.front(), QMessageBox::Information);
    }
    // The repair stands whatever the sheet's end.
    QTest::mouseClick(sheet->cancelButton(), Qt::LeftButton);
    ASSERT_EQ(data.runUpdate(true, std::wstring()), 0);
    dataengine::Data reopened(true);
    ASSERT_EQ(shelltest::openAndLoad(reopened, path), 0);
    // Read from the file by another Data object: the count is 1 again, so the save stored the
    // repaired value.
    EXPECT_EQ(reopened.getSerializator().getCategories().findByMask(a.getValue()).getFormStatistics().at(noteForm), 1);
    reopened.closeDatabase();
}

// The password is changed through the sheet as the user changes it.
void changePasswordInSheet(PropertiesDlg& sheet, properties::SecurityPage& page, const QString& old, const QString& fresh)
{
    // The script copies both texts and runs during the click on the change button below. The new
    // password is typed twice, since the dialog refuses two that differ.
    whenModal<properties::ChangePasswordDlg>([old, fresh](properties::ChangePasswordDlg* dialog) {
        QTest::keyClicks(dialog->oldPasswordEdit(), old);
        QTest::keyClicks(dialog->newPasswordEdit(), fresh);
        QTest::keyClicks(dialog->repeatPasswordEdit(), fresh);
        QTest::keyClick(dialog->repeatPasswordEdit(), Qt::Key_Return);
    });
    QTest::mouseClick(page.changeButton(), Qt::LeftButton);
    // Up to here the password is changed in the sheet alone. OK passes it to the data, and the
    // file follows with the caller's next runUpdate.
    QTest::mouseClick(sheet.okButton(), Qt::LeftButton);
}

TEST_F(PropertiesDlgTest, PasswordSetChangedAndRemovedOnTheFileWithEveryRecordKept)
{
    // Stops this test if the helper failed, since without the stored content there is nothing to
    // compare with.
    ASSERT_NO_FATAL_FAILURE(fillAndSave());
    struct Step {
        QString old;
        QString fresh;
    };
    // Sets, changes and removes a password. Each step's old text is the previous step's new one,
    // because all three work on the same file in turn.
    for (const Step& step : {Step{"", "first-secret"}, Step{"first-secret", "second-secret"}, Step{"second-secret", ""}}) {
        auto sheet = openSheet();
        changePasswordInSheet(*sheet, *showPage<properties::SecurityPage>(*sheet, SECURITY), step.old, step.fresh);
        EXPECT_EQ(data.getPassword(), step.fresh.toStdWString());
        ASSERT_EQ(data.runUpdate(true, std::wstring()), 0);

        dataengine::Data reopened(true);
        // Opens the file without loading its records, which is enough to read the password hash
        // from the header.
        ASSERT_EQ(reopened.openDatabase(path, false), 0);
        const zrcrypt::ZRSHA256& hash = reopened.getSerializator().getFileHeader().getPasswordHash();
        // The hash is checked against the UTF-8 bytes of a password, not against its wide
        // characters.
        const std::string oldUtf8 = zrcommon::toUTF8(step.old.toStdWString());
        const std::string freshUtf8 = zrcommon::toUTF8(step.fresh.toStdWString());
        EXPECT_FALSE(hash.verify(zrcommon::ZRByteBuffer(reinterpret_cast<const unsigned char*>(oldUtf8.data()),
                                                        static_cast<int32_t>(oldUtf8.size()))))
            << "the old password no longer opens the file";
        EXPECT_TRUE(hash.verify(zrcommon::ZRByteBuffer(reinterpret_cast<const unsigned char*>(freshUtf8.data()),
                                                       static_cast<int32_t>(freshUtf8.size()))));
        // Closed before the file is opened once more, this time with the password and with all its
        // records.
        reopened.closeDatabase();
        const std::optional<StoredContent> content = reopen(step.fresh.toStdWString());
        ASSERT_TRUE(content.has_value()) << step.fresh.toStdString();
        // Compares with the content from before the first step, so a loss in any step shows up and
        // the message names the parts that differ.
        EXPECT_TRUE(*content == stored) << "every record, picture and file as before, under " << step.fresh.toStdString()
                                        << ":" << stored.differences(*content);
    }
}

TEST_F(PropertiesDlgTest, SaveThatFailsHalfwayLeavesTheFileUnderTheOldPassword)
{
    ASSERT_NO_FATAL_FAILURE(fillAndSave());
    // The map is sorted by id, so this is the third smallest id of the five items that fillAndSave
    // has made sure of.
    const int third = std::next(stored.items.begin(), 2)->first;
    // The third item's row refuses to be written.
    const std::wstring refuse = L"SELECT RAISE(ABORT, 'refused') WHERE NEW.sql_id = " + std::to_wstring(third) + L";";
    // One trigger for updates and one for inserts, so the row is refused whichever way the save
    // writes it. ABORT undoes just the failing statement and leaves the transaction open, so
    // taking back rows written earlier is up to the save itself.
    data.executeQuery(L"CREATE TRIGGER refuse_update BEFORE UPDATE ON t1 BEGIN " + refuse + L" END;");
    data.executeQuery(L"CREATE TRIGGER refuse_insert BEFORE INSERT ON t1 BEGIN " + refuse + L" END;");

    auto sheet = openSheet();
    // This succeeds although the file cannot be saved yet, because the sheet does not write the
    // file.
    changePasswordInSheet(*sheet, *showPage<properties::SecurityPage>(*sheet, SECURITY), "", "new-secret");
    EXPECT_NE(data.runUpdate(true, std::wstring()), 0);
    EXPECT_TRUE(data.isModified()) << "the change stays pending";
    {
        // The old password still opens the file, and its content must match in full. A mix of rows
        // under the old and the new password would fail to load or differ.
        const std::optional<StoredContent> content = reopen(std::wstring());
        ASSERT_TRUE(content.has_value()) << "the file keeps its old, empty password";
        EXPECT_TRUE(*content == stored) << "every record, picture and file as before the failed save:"
                                        << stored.differences(*content);
    }

    // With the triggers gone the same pending change is saved, without going through the sheet
    // again.
    data.executeQuery(L"DROP TRIGGER refuse_update;");
    data.executeQuery(L"DROP TRIGGER refuse_insert;");
    ASSERT_EQ(data.runUpdate(true, std::wstring()), 0);
    const std::optional<StoredContent> content = reopen(L"new-secret");
    ASSERT_TRUE(content.has_value());
    EXPECT_TRUE(*content == stored) << stored.differences(*content);
}

} // namespace
