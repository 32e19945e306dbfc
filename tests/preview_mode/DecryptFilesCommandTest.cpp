// "Decrypt files" of the item browser: offered while the open item has a file field that is not loading,
// and loads the files of the open form.
#include "preview_mode/ListSearchView.h"
#include "preview_mode/ListTreeSplitter.h"
#include "preview_mode/UserDataList.h"

#include "dataengine/AppServices.h"
#include "dataengine/File2.h"
#include "dataview/DDFile.h"
#include "dataview/DataDialog.h"
#include "dataview/FileFieldCtrl.h"
#include "platform/WindowMessages.h"
#include "platform/WindowMessaging.h"
#include "tests/dataview/LoaderLatch.h"
#include "tests/preview_mode/PreviewTestDatabase.h"
#include "tests/support/GuiTestApp.h"
#include "tests/support/TemporaryFolder.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using namespace preview_mode;
using namespace zrplatform;
using previewtest::PreviewTestDatabase;

class DecryptFilesCommandTest : public fwktest::GuiTest {
protected:
    // Stores two items under the filtered category, Bob without a file and Ann with one, and only
    // then builds the splitter, so both stand in the database before the window first reads it.
    DecryptFilesCommandTest() : db(0, 0)
    {
        previewtest::installDispatcher();
        // The settings object outlives a single test, so it is set back to defaults first.
        // Automatic decryption is off because the test needs a form that opens with its file not
        // loaded.
        dataengine::getSettings() = dataengine::AppSettings();
        dataengine::getSettings().decrypt_files_automatically = false;
        db.filterBy({L"Clients"});
        plainId = db.addContact(L"Bob", L"", 0, L"Clients");
        withFileId = db.addContact(L"Ann", L"", 0, L"Clients");
        dataengine::File2 file(dataengine::File2::FLAG_CONTENT);
        EXPECT_EQ(file.loadFromFile(folder.writeFile("offer.txt", "the offer")), 0);
        dataengine::UserEntity item = db.item(withFileId);
        dataengine::Field field =
            item.addField(L"offer.txt", dataengine::TYPE_FILE, dataengine::REP_FILE, 0, RECT{20, 200, 148, 301}, true);
        // The field holds the number that storeFile() returns, written as text, so the file is
        // stored before the item. The local field is a copy; the value reaches the item only
        // through the assignment to userfields.
        field.value = std::to_wstring(db.data.storeFile(file));
        item.userfields[field.orderid()] = field;
        db.data.saveUserItem(item, 0);
        splitter = std::make_unique<ListTreeSplitter>(db.data, host);
        splitter->resize(900, 500);
        splitter->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(splitter.get()));
        previewtest::settle(db.data);
    }
    // The splitter was built on db.data and host, so it goes before them.
    ~DecryptFilesCommandTest() override { splitter.reset(); }

    // The message is posted, so the form appears only once the event loop runs, hence the wait.
    void open(int id)
    {
        postMessage(splitter->handle(), WM_APP_EDIT_ITEM, static_cast<WPARAM>(id), 0);
        ASSERT_TRUE(QTest::qWaitFor([&] { return splitter->getLeftPane()->isFormShown(); }, 10000));
    }
    // Starts from a fresh CommandState, and also checks that the splitter answers for this command
    // at all.
    bool offered()
    {
        CommandState state;
        EXPECT_TRUE(splitter->onUpdateCommand(ListTreeSplitter::ID_DECRYPT_FILES, state));
        return state.enabled;
    }
    // Returns the first file field of the open form, or null when the form has none.
    dataview::FileFieldCtrl* fileField()
    {
        for (dataview::FieldCtrl* control : splitter->getLeftPane()->getForm()->getFieldControls())
            if (auto* file = dynamic_cast<dataview::FileFieldCtrl*>(control))
                return file;
        return nullptr;
    }

    fwktest::TemporaryFolder folder;
    PreviewTestDatabase db;
    previewtest::RecordingHost host;
    std::unique_ptr<ListTreeSplitter> splitter;
    int plainId = -1;
    int withFileId = -1;
};

TEST_F(DecryptFilesCommandTest, OfferedForAnOpenItemWithAFileThatIsNotLoadingAndLoadsIt)
{
    EXPECT_FALSE(offered()) << "no open item";
    open(plainId);
    EXPECT_FALSE(offered()) << "no file field";
    splitter->executeCommand(ListTreeSplitter::ID_EXIT);
    // open() waits only for a form to be shown, which Bob's form would still satisfy; it has to be
    // gone before Ann's is opened.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !splitter->getLeftPane()->isFormShown(); }, 10000));

    open(withFileId);
    dataview::FileFieldCtrl* control = fileField();
    ASSERT_NE(control, nullptr);
    EXPECT_TRUE(offered());
    const auto shows = [&](int icon) {
        return control->getIconWindow()->pixmap().toImage() == dataview::DDFile::loadIcon(icon).toImage();
    };
    EXPECT_TRUE(shows(dataview::DDFile::ICON_NOT_LOADED));
    {
        // The latch holds the load so that the loading state can be looked at; leaving the block
        // lets it go on.
        fwktest::LoaderLatch latch;
        splitter->executeCommand(ListTreeSplitter::ID_DECRYPT_FILES);
        ASSERT_TRUE(latch.waitUntilHeld());
        EXPECT_FALSE(offered()) << "while it loads";
        EXPECT_TRUE(shows(dataview::DDFile::ICON_LOADING));
    }
    EXPECT_TRUE(QTest::qWaitFor([&] { return shows(dataview::DDFile::ICON_LOADED); }, 10000));
    EXPECT_TRUE(offered());
    // The text is built from pointer and size, so exactly the nine bytes of "the offer" must come
    // back.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(control->getFile()->getData()),
                          std::size_t(control->getFile()->getSize())),
              "the offer");
}

} // namespace
