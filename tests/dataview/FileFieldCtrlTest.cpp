// The file field in the form window on a real database file: its icon for each kind of value, its caption
// centred under the icon, its file loaded in the background (held at a latch where a test needs it loading),
// a form closed while it loads, a loader taken back by the next form, and a dropped file stored with the item.
#include "tests/dataview/FormTestSupport.h"
#include "tests/dataview/LoaderLatch.h"

#include "common/ThreadPool.h"
#include "common/ZRBitMask.h"
#include "common/ZRException.h"
#include "dataengine/File2.h"
#include "dataview/DDFile.h"
#include "dataview/DDStatic.h"
#include "dataview/FileFieldCtrl.h"
#include "dataview/FileLoaderThread.h"
#include "platform/WindowMessages.h"
#include "platform/WindowMessaging.h"
#include "tests/support/RepeatedText.h"
#include "tests/support/TemporaryFolder.h"
#include "zrgui/CellData.h"

#include <QMenu>
#include <QTest>
#include <QVBoxLayout>


namespace formtest {
namespace {

using dataview::DDFile;
using dataview::FileFieldCtrl;
using dataview::FileLoaderThread;
using fwktest::LoaderLatch;

// A form window whose selection the test chooses, as a click would.
class SelectingDataDialog : public DataDialog {
public:
    using DataDialog::DataDialog;
    void select(std::vector<FieldCtrl*> selection) { m_Selection = std::move(selection); }
};

constexpr char kReport[] = "quarterly figures\n";

class FileFieldCtrlTest : public FormTest {
protected:
    FileFieldCtrlTest()
    {
        // The file is read from the database file by the loader, not from what this process stored.
        Data writer(true);
        Entity form = makeContactForm();
        writer.saveEntityDef(form);
        File2 file(File2::FLAG_CONTENT);
        EXPECT_EQ(file.loadFromFile(folder.writeFile("report.txt", kReport)), 0);
        fileId = writer.storeFile(file);
        damagedId = writer.storeFile(file);
        UserEntity item = newItem(writer, form);
        item.fields.at(NAME).value = L"Ann Smith";
        item.fields.at(KIND).value = kindId(form, 0);
        addFileField(item, L"report.txt", std::to_wstring(fileId));
        writer.saveUserItem(item, nullptr);
        itemId = item.id;
        path = folder.wide("Files.fwx");
        EXPECT_EQ(writer.runUpdate(true, path), 0);
        EXPECT_EQ(data.openDatabase(path, false), 0);
        data.setPassword(L"");
        EXPECT_EQ(data.runUpdate(false, path), 0);
        // Its record reads, its content does not.
        data.executeQuery(L"UPDATE t9 SET data = x'0102' WHERE sql_id = " + std::to_wstring(damagedId));
        services.settings.decrypt_files_automatically = false;
    }

    static void addFileField(Entity& item, const std::wstring& name, const std::wstring& value)
    {
        Field field = item.addField(name, TYPE_FILE, REP_FILE, 0, RECT{20, 220, 148, 321}, true);
        field.value = value;
        item.userfields[field.orderid()] = field;
    }

    // Without a pool at the load, the loaders the pool keeps stay there.
    void show(DataDialog& dialog, const Entity& item, bool poolAtLoad = true)
    {
        if (dialog.parentWidget() == nullptr) {
            if (host.layout() == nullptr)
                new QVBoxLayout(&host);
            host.layout()->setContentsMargins(0, 0, 0, 0);
            host.layout()->addWidget(&dialog);
            host.resize(520, 360);
            host.show();
        }
        dialog.setThreadPool(poolAtLoad ? &pool : nullptr);
        dialog.setMode(false, &data);
        dialog.loadForm(item);
        dialog.layoutFields();
        dialog.setThreadPool(&pool);
    }

    static FileFieldCtrl* fileControl(const DataDialog& dialog)
    {
        for (FieldCtrl* control : dialog.getFieldControls())
            if (auto* file = dynamic_cast<FileFieldCtrl*>(control))
                return file;
        return nullptr;
    }

    // What the icon window shows is the icon with that number.
    static bool shows(const FileFieldCtrl* control, int icon)
    {
        return control->getIconWindow()->pixmap().toImage() == DDFile::loadIcon(icon).toImage();
    }

    static bool waitForIcon(const FileFieldCtrl* control, int icon)
    {
        return QTest::qWaitFor([&] { return shows(control, icon); }, 10000);
    }

    // The enabled state of "Delete file(s)" and "Save file(s)" in the menu of a right press on the icon.
    static std::vector<std::pair<QString, bool>> menuOnIcon(const FileFieldCtrl* control)
    {
        std::vector<std::pair<QString, bool>> entries;
        QTimer::singleShot(50, [&entries] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (menu == nullptr)
                return;
            for (const QAction* action : menu->actions())
                entries.emplace_back(action->text(), action->isEnabled());
            menu->close();
        });
        QTest::mouseClick(control->getIconWindow(), Qt::RightButton, {}, QPoint(16, 16));
        return entries;
    }

    // The loader kept under the file id ends; the pool then holds it finished.
    std::unique_ptr<FileLoaderThread> takeEndedLoader(int id)
    {
        std::unique_ptr<FileLoaderThread> loader;
        const bool ended = QTest::qWaitFor([&] {
            std::unique_ptr<zrcommon::ZRThread> parked = pool.take(L"FileLoaderThread", id);
            if (parked && !parked->isRunning()) {
                loader.reset(static_cast<FileLoaderThread*>(parked.release()));
                return true;
            }
            if (parked) {
                EXPECT_EQ(pool.add(std::move(parked), id), nullptr);
            }
            return false;
        }, 10000);
        EXPECT_TRUE(ended);
        return loader;
    }

    fwktest::TemporaryFolder folder;
    std::wstring path;
    int fileId = 0;
    int damagedId = 0;
    int itemId = 0;
    zrcommon::ThreadPool pool;
    QWidget host;
};

TEST_F(FileFieldCtrlTest, EachKindOfValueShowsItsIconAndLoadsOnlyAStoredFile)
{
    const Entity form = data.getEntityDefByName(L"Contact");
    struct Case {
        std::wstring value;
        int shown;
        bool loads;
        int loaded;
    };
    // "12" names no stored file: its record cannot be read, and nothing loads.
    const Case cases[] = {{L"", DDFile::ICON_NOT_LOADED, false, DDFile::ICON_NOT_LOADED},
                          {L"0", DDFile::ICON_NOT_LOADED, false, DDFile::ICON_NOT_LOADED},
                          {L"abc", DDFile::ICON_NOT_LOADED, false, DDFile::ICON_NOT_LOADED},
                          {L"12", DDFile::ICON_RECORD_ERROR, false, DDFile::ICON_RECORD_ERROR},
                          {std::to_wstring(damagedId), DDFile::ICON_NOT_LOADED, true, DDFile::ICON_RECORD_ERROR},
                          {std::to_wstring(fileId), DDFile::ICON_NOT_LOADED, true, DDFile::ICON_LOADED}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.value.begin(), c.value.end()));
        UserEntity item = newItem(data, form);
        addFileField(item, L"attached", c.value);
        DataDialog dialog;
        show(dialog, item);
        FileFieldCtrl* control = fileControl(dialog);
        ASSERT_NE(control, nullptr);
        EXPECT_TRUE(shows(control, c.shown));
        EXPECT_EQ(control->getCaptionWindow()->text(), QStringLiteral("attached"));

        dialog.decryptFiles();
        // A started load shows its icon at once; the loader itself may already have ended, so its state is not
        // asked before its end has been handed over.
        EXPECT_TRUE(shows(control, c.loads ? DDFile::ICON_LOADING : c.shown));
        EXPECT_TRUE(waitForIcon(control, c.loaded));
        EXPECT_FALSE(dialog.isLoadingFiles());
        // A failed load leaves the menu usable.
        for (const auto& [text, enabled] : menuOnIcon(control))
            EXPECT_TRUE(enabled) << text.toStdString();
        if (c.loaded == DDFile::ICON_LOADED) {
            EXPECT_EQ(std::string(reinterpret_cast<const char*>(control->getFile()->getData()),
                                  std::size_t(control->getFile()->getSize())),
                      kReport);
        }
        // The value stays what it was whatever the load did.
        EXPECT_FALSE(dialog.isModified(zrcommon::ZRBitMask()));
        dialog.clearForm();
    }
}

TEST_F(FileFieldCtrlTest, TheFirstPaintLoadsTheFilesOnlyWhileTheSettingIsOn)
{
    for (const bool automatic : {false, true}) {
        services.settings.decrypt_files_automatically = automatic;
        DataDialog dialog;
        show(dialog, data.getUserItem(itemId));
        // The first paint and the message it posts.
        QTest::qWait(200);
        const FileFieldCtrl* control = fileControl(dialog);
        if (automatic)
            EXPECT_TRUE(waitForIcon(control, DDFile::ICON_LOADED));
        else
            EXPECT_TRUE(shows(control, DDFile::ICON_NOT_LOADED));
        dialog.clearForm();
    }
}

TEST_F(FileFieldCtrlTest, TheCaptionIsCentredUnderTheIconAndBrokenWhereTheNameIsTooWide)
{
    const Entity form = data.getEntityDefByName(L"Contact");
    for (const std::wstring name : {L"a", L"quarterly.txt", L"averyveryveryverylongfilenamewithoutanybreaks.txt"}) {
        SCOPED_TRACE(std::string(name.begin(), name.end()));
        UserEntity item = newItem(data, form);
        addFileField(item, name, L"");
        DataDialog dialog;
        show(dialog, item);
        const FileFieldCtrl* control = fileControl(dialog);
        RECT icon{};
        RECT caption{};
        const int alignment = control->computeRects(40, 50, icon, caption, name);
        EXPECT_EQ(icon.top, 50);
        EXPECT_EQ(zrplatform::rectWidth(icon), 32);
        EXPECT_EQ(zrplatform::rectHeight(icon), 32);
        EXPECT_EQ(caption.top, 87);
        EXPECT_LE(zrplatform::rectWidth(caption), 128);
        // The narrower one moves; the centres meet (up to the truncated halves).
        EXPECT_EQ(std::min(icon.left, caption.left), 40);
        EXPECT_LE(std::abs((icon.left + icon.right) - (caption.left + caption.right)), 1);
        EXPECT_EQ(alignment, name.size() > 20 ? 0 : 2);

        // The windows stand where the rectangles say at the field's corner, and the control covers both.
        control->computeRects(20, 220, icon, caption, name);
        const auto toQRect = [](const RECT& r) { return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top); };
        EXPECT_EQ(control->getIconWindow()->geometry(), toQRect(icon));
        EXPECT_EQ(control->getCaptionWindow()->geometry(), toQRect(caption));
        EXPECT_EQ(control->getRect(), zrplatform::unionRect(icon, caption));
        dialog.clearForm();
    }
    UserEntity item = newItem(data, form);
    addFileField(item, L"report.txt", L"");
    // Another value: a second field of the same value would not be shown.
    addFileField(item, L"averyveryveryverylongfilenamewithoutanybreaks.txt", L"0");
    item.userfields.rbegin()->second.setRect(RECT{200, 220, 328, 321});
    DataDialog dialog;
    show(dialog, item);
    fwktest::grabWidget(host, QStringLiteral("file_field_captions"));
}

// No file's name is longer than a cell holds: a damaged record's name of a million characters is captioned with its
// first characters.
TEST_F(FileFieldCtrlTest, AHugeNameIsCaptionedWithItsFirstCharacters)
{
    const std::wstring huge = fwktest::repeatedText(L"a long file name ", 1000000);
    UserEntity item = newItem(data, data.getEntityDefByName(L"Contact"));
    addFileField(item, huge, L"");
    DataDialog dialog;
    show(dialog, item);
    const QString caption = fileControl(dialog)->getCaptionWindow()->text();
    EXPECT_TRUE(caption == QString::fromStdWString(huge.substr(0, zrgui::MAX_CELL_CHARACTERS)))
        << caption.size() << " characters";
}

TEST_F(FileFieldCtrlTest, TheMenuIsDisabledWhileTheFileLoadsAndTheIconFollowsTheLoad)
{
    LoaderLatch latch;
    DataDialog dialog;
    show(dialog, data.getUserItem(itemId));
    FileFieldCtrl* control = fileControl(dialog);
    dialog.decryptFiles();
    ASSERT_TRUE(latch.waitUntilHeld());
    EXPECT_TRUE(shows(control, DDFile::ICON_LOADING));
    EXPECT_TRUE(dialog.isLoadingFiles());
    const auto whileLoading = menuOnIcon(control);
    ASSERT_EQ(whileLoading.size(), 2u);
    EXPECT_EQ(whileLoading[0], (std::pair<QString, bool>{QStringLiteral("Delete file(s)"), false}));
    EXPECT_EQ(whileLoading[1], (std::pair<QString, bool>{QStringLiteral("Save file(s)"), false}));
    // A second request while it loads starts nothing new.
    dialog.decryptFiles();
    fwktest::grabWidget(host, QStringLiteral("file_field_loading"));

    latch.open();
    ASSERT_TRUE(waitForIcon(control, DDFile::ICON_LOADED));
    EXPECT_FALSE(dialog.isLoadingFiles());
    const auto loaded = menuOnIcon(control);
    ASSERT_EQ(loaded.size(), 2u);
    EXPECT_TRUE(loaded[0].second && loaded[1].second);
    fwktest::grabWidget(host, QStringLiteral("file_field_loaded"));
}

TEST_F(FileFieldCtrlTest, AFormClosedWhileItsFileLoadsGetsNothingAndThePoolDeletesTheLoaderLater)
{
    LoaderLatch latch;
    DataDialog dialog;
    show(dialog, data.getUserItem(itemId));
    dialog.decryptFiles();
    ASSERT_TRUE(latch.waitUntilHeld());
    dialog.clearForm();
    latch.open();

    // It discarded what it read: a later owner has to load afresh.
    std::unique_ptr<FileLoaderThread> parked = takeEndedLoader(fileId);
    ASSERT_NE(parked, nullptr);
    EXPECT_EQ(parked->takeResult(), nullptr);
    EXPECT_EQ(parked->takeOver(nullptr), FileLoaderThread::TAKEOVER_REPLACE);
    ASSERT_EQ(pool.add(std::move(parked), fileId), nullptr);

    // The next load of a form releases it.
    show(dialog, data.getUserItem(itemId));
    EXPECT_EQ(pool.take(L"FileLoaderThread", fileId), nullptr);
}

TEST_F(FileFieldCtrlTest, TheNextFormTakesOverTheLoaderOfAClosedOneInEveryState)
{
    const Entity item = data.getUserItem(itemId);
    DataDialog dialog;
    {
        SCOPED_TRACE("still loading: the result reaches the new form");
        LoaderLatch latch;
        show(dialog, item);
        dialog.decryptFiles();
        ASSERT_TRUE(latch.waitUntilHeld());
        dialog.clearForm();
        show(dialog, item);
        dialog.decryptFiles();
        EXPECT_EQ(pool.take(L"FileLoaderThread", fileId), nullptr) << "taken over, not parked";
        EXPECT_TRUE(shows(fileControl(dialog), DDFile::ICON_LOADING));
        latch.open();
        EXPECT_TRUE(waitForIcon(fileControl(dialog), DDFile::ICON_LOADED));
        dialog.clearForm();
    }
    {
        SCOPED_TRACE("discarded: a fresh loader loads it");
        LoaderLatch latch;
        show(dialog, item);
        dialog.decryptFiles();
        ASSERT_TRUE(latch.waitUntilHeld());
        dialog.clearForm();
        latch.open();
        std::unique_ptr<FileLoaderThread> parked = takeEndedLoader(fileId);
        ASSERT_NE(parked, nullptr);
        ASSERT_EQ(pool.add(std::move(parked), fileId), nullptr);
        show(dialog, item, false);
        dialog.decryptFiles();
        EXPECT_TRUE(waitForIcon(fileControl(dialog), DDFile::ICON_LOADED));
        dialog.clearForm();
    }
    {
        SCOPED_TRACE("done before it was parked: delivered at once");
        // The last form's loader may still be ending under this key.
        pool.take(L"FileLoaderThread", fileId).reset();
        auto loader = std::make_unique<FileLoaderThread>(&data, nullptr, fileId);
        ASSERT_TRUE(loader->startLoading());
        ASSERT_TRUE(QTest::qWaitFor([&] { return !loader->isRunning(); }, 10000));
        ASSERT_EQ(pool.add(std::move(loader), fileId), nullptr);
        show(dialog, item, false);
        dialog.decryptFiles();
        EXPECT_TRUE(shows(fileControl(dialog), DDFile::ICON_LOADED));
        EXPECT_EQ(fileControl(dialog)->getFile()->getSize(), int(sizeof(kReport) - 1));
    }
}

TEST_F(FileFieldCtrlTest, ADroppedFileIsStoredWithTheItemUnderItsIdAndADeletedOneLeavesOnlyWithTheSave)
{
    SelectingDataDialog dialog;
    show(dialog, data.getUserItem(itemId));
    ScriptedAnswerer answerer;
    dialog.addFiles({folder.writeFile("notes.txt", "some notes")}, 300, 10);
    FileFieldCtrl* dropped = nullptr;
    for (FieldCtrl* control : dialog.getFieldControls())
        if (control->getField().name() == L"notes.txt")
            dropped = dynamic_cast<FileFieldCtrl*>(control);
    ASSERT_NE(dropped, nullptr);
    EXPECT_TRUE(waitForIcon(dropped, DDFile::ICON_LOADED));
    const int droppedId = dropped->getFile()->getSQLID();
    ASSERT_NE(droppedId, 0);
    EXPECT_EQ(dropped->getField().getValue(), std::to_wstring(droppedId));

    // The stored file is deleted from the item; a save that is refused deletes nothing.
    dialog.select({fileControl(dialog)});
    zrplatform::sendMessage(dialog.handle(), zrplatform::WM_APP_DELETE_FILES, 0, 0);
    EXPECT_EQ(dialog.getFieldControls().size(), makeContactForm().fields.size() + 1);
    services.settings.enforce_category_assignment = true;
    EXPECT_FALSE(dialog.save(zrcommon::ZRBitMask()));
    services.settings.enforce_category_assignment = false;
    ASSERT_TRUE(dialog.save(zrcommon::ZRBitMask())) << answerer.texts.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(answerer.texts.size(), 1);

    const Entity saved = data.getUserItem(itemId);
    ASSERT_EQ(saved.userfields.size(), 1u);
    EXPECT_EQ(saved.userfields.begin()->second.getValue(), std::to_wstring(droppedId));
    ASSERT_EQ(data.runUpdate(true, path), 0);
    dialog.clearForm();
    data.closeDatabase();

    Data reopened(true);
    ASSERT_EQ(reopened.openDatabase(path, false), 0);
    reopened.setPassword(L"");
    ASSERT_EQ(reopened.runUpdate(false, path), 0);
    File2 kept(File2::FLAG_CONTENT);
    ASSERT_TRUE(reopened.getFile(droppedId, &kept));
    ASSERT_NE(kept.getData(), nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(kept.getData()), std::size_t(kept.getSize())), "some notes");
    // The deleted attachment left the file: its row is not there to be read.
    File2 gone(File2::FLAG_CONTENT);
    EXPECT_THROW(reopened.getFile(fileId, &gone), zrcommon::ZRException);
}

TEST_F(FileFieldCtrlTest, TheSelectedFilesIdsAreCollectedAndANullListIsIgnored)
{
    SelectingDataDialog dialog;
    show(dialog, data.getUserItem(itemId));
    EXPECT_EQ(zrplatform::sendMessage(dialog.handle(), zrplatform::WM_APP_COLLECT_FILE_IDS, 0, 0), 1);
    std::list<int> ids{99};
    dialog.select({fileControl(dialog), dialog.getFieldControls().front()});
    zrplatform::sendMessage(dialog.handle(), zrplatform::WM_APP_COLLECT_FILE_IDS,
                            reinterpret_cast<zrplatform::WPARAM>(&ids), 0);
    EXPECT_EQ(ids, std::list<int>{fileId});
}

} // namespace
} // namespace formtest
