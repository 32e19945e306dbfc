// The main frame's databases on the real engine and real files: opening, saving and closing through the update
// worker, what follows a save, the password, the other instances, templates and the end of the session.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <filesystem>
#include <functional>
#include <fstream>

#include "dataengine/AppServices.h"
#include "dataengine/Data.h"
#include "dataengine/OpenDatabase.h"
#include "dataengine/UserEntity.h"
#include "platform/FilePath.h"
#include "platform/MessageWindow.h"
#include "platform/ProfileStore.h"
#include "platform/WindowMessages.h"
#include "shell/BrindleApp.h"
#include "shell/CommandIds.h"
#include "shell/DataFrameData.h"
#include "shell/DatabaseLifeCycle.h"
#include "shell/InstanceHandshake.h"
#include "shell/MainFrame.h"
#include "shell/PasswordDlg.h"
#include "tests/shell/ShellDatabase.h"
#include "tests/shell/ShellFakes.h"
#include "tests/support/FileContent.h"
#include "tests/support/GuiTestApp.h"
#include "tests/support/HandledMessages.h"
#include "tests/support/ScriptedAnswerer.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/WhenModal.h"

using namespace shellcmd;
using namespace shelltest;
using fwktest::answerNextBox;
using fwktest::whenModal;
using PendingAction = DatabaseLifeCycle::PendingActionEnum;

namespace {

namespace fs = std::filesystem;

// Passed to the frame's own handshake and to the one a test makes for a second instance.
constexpr int kHandshakeTimeoutMs = 300;
// The template the build writes beside the program.
const std::wstring SHIPPED_TEMPLATE = L"Default";

std::wstring templatesFolder() { return dataengine::getTemplatesFolder(); }

// Builds a form with a caption field and an edit field. The two differ in the third argument, the
// representation: 1 for the caption, 2 for the edit field. writeLargeDatabase() looks for that 2,
// so changing it here would leave its items without text.
dataengine::Entity makeForm(const std::wstring& name)
{
    dataengine::Entity form(name);
    form.addField(L"Title:", 1, 1, 0, zrplatform::RECT{10, 10, 60, 24}, false);
    form.addField(L"Title", 1, 2, 1, zrplatform::RECT{70, 10, 300, 30}, false);
    return form;
}

// A database of two forms, written as the wizard writes one from nothing.
void writeDatabase(const std::wstring& path, const std::wstring& password = std::wstring())
{
    // The forms go straight into the serializator's set, so no frame or update thread takes part.
    // The password has to be set before runUpdate(), which writes the file with it.
    dataengine::Data writer(false);
    if (!password.empty())
        writer.setPassword(password);
    for (const wchar_t* name : {L"Contact", L"Note"}) {
        dataengine::Entity form = makeForm(name);
        writer.getSerializator().getEntityDefs().set(&form);
    }
    // Zero is success. A failed assertion only leaves this helper, so the calling test goes on
    // without a usable file and fails at a later check.
    ASSERT_EQ(writer.runUpdate(true, path), 0);
}

// A database whose load takes a while: the default forms and many items of some text.
void writeLargeDatabase(const std::wstring& path)
{
    dataengine::Data writer(false);
    dataengine::DBSerializator& sets = writer.getSerializator();
    dataengine::Entity form = makeForm(L"Contact");
    sets.getEntityDefs().set(&form);
    // Names the writer's connection for the rest of the function, so it covers both the building
    // of the items and the save at the end.
    const dataengine::DatabaseScope scope(*writer.getConnection());
    for (int i = 0; i < 10000; ++i) {
        dataengine::UserEntity item;
        item.defid = form.defid;
        item.updateFromDefinition(form, false);
        // Gives the ids 2000 to 11999, so no two of the 10000 items share one.
        item.id = 2000 + i;
        // Only the edit field, representation 2, gets text; the caption field keeps what the
        // definition gave it. Item 7 reads "Item 7, some typed text of a record".
        for (auto& [orderId, field] : item.fields)
            if (field.rep() == 2)
                field.value = L"Item " + std::to_wstring(i) + L", some typed text of a record";
        sets.getUserDataSet().set(&item);
    }
    ASSERT_EQ(writer.runUpdate(true, path), 0);
}

// The names of the forms a database file holds, read by a Data of its own.
std::vector<std::wstring> storedFormNames(const std::wstring& path, const std::wstring& password = std::wstring())
{
    // Reads what is on disk and not what m_Data holds in memory, which is how the tests tell a
    // saved change from a pending one. It may be called while m_Data has the same file open. The
    // password is set between opening and loading, and the checks do not stop the helper, so a
    // failed read returns whatever names were loaded.
    dataengine::Data reader(true);
    EXPECT_EQ(reader.openDatabase(path, false), 0);
    reader.setPassword(password);
    EXPECT_EQ(reader.runUpdate(false, std::wstring()), 0);
    std::vector<std::wstring> names = formNames(reader);
    reader.closeDatabase();
    return names;
}

// Presses the password dialog's button once it is up, after typing the password when one is given; `meanwhile`
// runs while the dialog is up, before the answer.
void answerPassword(const QString& password, bool ok, const std::function<void()>& meanwhile = {})
{
    // Only arms the answer and returns; the dialog comes up later, inside the open that the test
    // starts next. The lambda therefore captures its arguments by value, since the caller's
    // temporaries are gone by the time it runs.
    whenModal<PasswordDlg>([password, ok, meanwhile](PasswordDlg* dialog) {
        if (meanwhile)
            meanwhile();
        if (!ok) {
            dialog->reject();
            return;
        }
        dialog->passwordEdit()->setText(password);
        // Clicks the real OK button, so the typed password takes the same way through the dialog
        // as a user's would.
        dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    });
}

// Drives a real frame, life cycle and update worker over files in a temporary folder. An action
// only starts a run on the worker; its outcome is there to check once settle() has let the frame
// handle the result. Modal boxes block the call that raises them, so a test arms its answers
// before it acts. The wizard is replaced by a callback that records the page asked for and what
// was offered, then applies m_WizardChoice.
class DatabaseLifeCycleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The settings are shared by the whole process, so they are reset here; otherwise the
        // recent list or folder of an earlier test would show up in this one.
        dataengine::getSettings() = dataengine::AppSettings();
        // Changes stay unsaved until a test saves them.
        dataengine::getSettings().autosave = false;
        fs::create_directories(m_Folder.path() / "handshake");
        // The wizard's location: the folder new databases get their own folder in.
        fs::create_directories(m_Folder.path() / "databases");
        // Replaces the folder's permissions, so that group and others have no access whatever the
        // umask gave them.
        fs::permissions(m_Folder.path() / "handshake", fs::perms::owner_all);
        m_pFrame = new MainFrame(m_FrameData, std::make_unique<FakeTray>(false), m_Profile);
        ASSERT_TRUE(m_pFrame->create());
        // Keeps the view made last. The pointer is a QPointer, so it turns null when the frame
        // destroys that view and a test can check it without a dangling pointer.
        m_pFrame->setModeViewFactory([this](QWidget* parent, int mode) -> ModeView* {
            m_pView = new RecordingModeView(parent, mode);
            return m_pView;
        });
        // The path is given as a callback and not as a value, so the handshake reports whichever
        // database is open when it is called.
        auto lifeCycle = std::make_unique<DatabaseLifeCycle>(*m_pFrame, m_Data, handshake(L"self", [this] {
            return m_Data.getFilePath();
        }));
        // The page is noted and the data copied before the choice changes them, so
        // m_LastWizardData shows what the wizard was offered and not what was picked. With no
        // choice set the wizard counts as cancelled and returns false.
        lifeCycle->setWizardRunner([this](DBWizardData& data) {
            m_WizardPages.push_back(data.resultKind);
            m_LastWizardData = data;
            if (!m_WizardChoice)
                return false;
            m_WizardChoice(data);
            return true;
        });
        m_pFrame->setDatabaseLifeCycle(std::move(lifeCycle));
    }
    void TearDown() override
    {
        // The order matters: the worker's result is meant for the frame, so the run has to end
        // first; then the frame goes, and only then the data it refers to is closed. If the test
        // already lost its window, the pointer is null and the delete does nothing.
        settle();
        delete m_pFrame.data();
        m_Data.closeDatabase();
        for (const std::wstring& path : m_TemplatesMade)
            fs::remove(zrplatform::toFilePath(path));
    }

    // The instances share one folder and differ by name, "self" for the frame and another name for
    // a simulated second program. That is how they find each other without a second process.
    std::unique_ptr<InstanceHandshake> handshake(const std::wstring& name, InstanceHandshake::OpenPathSource source)
    {
        return std::make_unique<InstanceHandshake>(std::move(source), m_Folder.wide("handshake"), name,
                                                   kHandshakeTimeoutMs);
    }

    DatabaseLifeCycle& lifeCycle() { return *m_pFrame->getDatabaseLifeCycle(); }

    // Waits until the update worker has ended and the frame has handled its result.
    void settle()
    {
        // A handled result may start the next run (the open after a save).
        do {
            (void)QTest::qWaitFor([this] { return !m_Data.getUpdateThread().isRunning(); }, 10000);
            // The worker posted its result before it ended; a fixed pause can end before a busy loop reaches it.
            ASSERT_TRUE(fwktest::handleMessagesPostedSoFar());
        } while (m_Data.getUpdateThread().isRunning());
    }

    void openAndSettle(const std::wstring& path)
    {
        // Returns normally for a refused or failed open as well, so callers that need the database
        // have to check isOpen() themselves.
        lifeCycle().openDatabase(path, false);
        settle();
    }

    // A change the next save writes: a form renamed.
    void renameFirstForm(const std::wstring& name)
    {
        // Works on a copy of the first form; the rename reaches the data only through
        // saveEntityDef(). With autosave off it then stays in memory, and isModified() confirms
        // that there is something for the next save to write.
        const std::vector<dataengine::Entity> forms = m_Data.getEntityDefs();
        ASSERT_FALSE(forms.empty());
        dataengine::Entity form = forms.front();
        form.name = name;
        m_Data.saveEntityDef(form);
        ASSERT_TRUE(m_Data.isModified());
    }

    // Chooses, as a user of the wizard would, to create a database from the template titled so at the path.
    void chooseCreate(const std::wstring& title, const std::wstring& path)
    {
        // Runs when the wizard is opened, not here, hence the captures by value. A title that none
        // of the offered templates has leaves templateId at -1, which is how the failed creation
        // without a template is produced.
        m_WizardChoice = [title, path, this](DBWizardData& data) {
            data.resultKind = 2;
            data.templateId = -1;
            for (const DBWizardData::Template& entry : data.templates)
                if (entry.title == title)
                    data.templateId = entry.id;
            data.path = path;
            data.defaultLocation = m_Folder.wide("databases");
        };
    }

    // The declaration order is needed: m_FrameData refers to m_Data, and the profile is built from
    // a path in m_Folder. Members are destroyed in reverse, so the folder is removed last, after
    // everything that uses files in it.
    fwktest::TemporaryFolder m_Folder;
    dataengine::Data m_Data{false};
    DataFrameData m_FrameData{m_Data};
    zrplatform::ProfileStore m_Profile{m_Folder.wide("profile")};
    // Closing the window destroys the frame, which turns this null. After such a close a test must
    // check it before using it.
    QPointer<MainFrame> m_pFrame;
    QPointer<RecordingModeView> m_pView;
    std::vector<int> m_WizardPages;
    DBWizardData m_LastWizardData;
    // Empty means that the user cancels the wizard.
    std::function<void(DBWizardData&)> m_WizardChoice;
    // Templates a test puts in the program's own templates folder. They lie outside m_Folder, so
    // TearDown() has to delete them one by one.
    std::vector<std::wstring> m_TemplatesMade;
};

TEST_F(DatabaseLifeCycleTest, ALoadShowsTheViewAndPutsTheDatabaseFirstInTheRecentList)
{
    const std::wstring path = m_Folder.wide("Notes.fwx");
    writeDatabase(path);
    openAndSettle(path);
    EXPECT_TRUE(m_Data.isOpen());
    EXPECT_EQ(m_Data.getFilePath(), path);
    ASSERT_TRUE(m_pView);
    EXPECT_EQ(m_pFrame->windowTitle(), QStringLiteral("Fernwick - Notes [preview]"));
    EXPECT_EQ(dataengine::getSettings().database_paths.front(), path);
    EXPECT_EQ(m_pFrame->menuItemText(ID_RECENT_FIRST), QString::fromStdWString(path));
    EXPECT_TRUE(m_pFrame->commandState(ID_FILE_CLOSE).enabled);
}

TEST_F(DatabaseLifeCycleTest, TheWizardIsOfferedTheShippedTemplate)
{
    const std::wstring shipped = templatesFolder() + L"/" + SHIPPED_TEMPLATE + L".tpl";
    EXPECT_EQ(dataengine::Data(true).checkTemplate(shipped), 0) << "a usable template";
    // No choice is set, so the wizard is cancelled after it has recorded its offer and nothing is
    // created.
    lifeCycle().runWizard(2);
    std::vector<std::wstring> titles;
    for (const DBWizardData::Template& entry : m_LastWizardData.templates)
        titles.push_back(entry.title);
    EXPECT_NE(std::find(titles.begin(), titles.end(), SHIPPED_TEMPLATE), titles.end());
    EXPECT_EQ(m_WizardPages, std::vector<int>{2});
}

TEST_F(DatabaseLifeCycleTest, WhatFollowsASuccessfulSaveByPendingAction)
{
    const std::wstring first = m_Folder.wide("First.fwx");
    const std::wstring second = m_Folder.wide("Second.fwx");
    writeDatabase(first);
    writeDatabase(second);
    struct Case {
        PendingAction action;
        const char* name;
        // The database open afterwards (empty: none), whether a mode view (else the blank view) shows, the
        // wizard page opened.
        std::wstring openAfter;
        bool viewAfter;
        int wizardPage;
        bool windowGone;
    };
    const std::wstring created = m_Folder.wide("databases/Made/Made.fwx");
    // Exit comes last because it destroys the frame the other cases need. Shutdown is the one case
    // that ends with no database open and the mode view still there.
    const Case cases[] = {
        {PendingAction::PENDING_SAVE, "save", first, true, 0, false},
        {PendingAction::PENDING_CLOSE, "close", L"", false, 0, false},
        {PendingAction::PENDING_NEW, "new", L"", false, 2, false},
        {PendingAction::PENDING_OPEN, "open", second, true, 0, false},
        {PendingAction::PENDING_CREATE, "create", created, true, 2, false},
        {PendingAction::PENDING_SHUTDOWN, "shutdown", L"", true, 0, false},
        {PendingAction::PENDING_EXIT, "exit", L"", false, 0, true},
    };
    // Gives each case a name of its own: the third writes "Renamed 3". Finding it in the file
    // proves that this case saved, since the names before it came from earlier saves.
    int renamed = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_WizardPages.clear();
        // Clears the choice left by the create case. It also makes the wizard that follows "new" a
        // cancelled one, which leaves the blank view.
        m_WizardChoice = nullptr;
        openAndSettle(first);
        ASSERT_TRUE(m_Data.isOpen());
        const std::wstring newName = L"Renamed " + std::to_wstring(++renamed);
        renameFirstForm(newName);
        if (c.action == PendingAction::PENDING_CREATE) {
            // The wizard's choice of a new database saves the open one first.
            chooseCreate(SHIPPED_TEMPLATE, created);
            lifeCycle().runWizard(2);
        } else {
            // The second path goes along with every action started here, but only "open" is
            // expected to end with that file open.
            ASSERT_TRUE(lifeCycle().startSave(c.action, second));
        }
        // Has to come before settle(), while the first run is still unfinished. The refused call
        // must not replace the pending action either, which the checks below would show as a wrong
        // outcome.
        EXPECT_FALSE(lifeCycle().startSave(PendingAction::PENDING_SAVE, L"")) << "one run at a time";
        settle();
        // The window can go a little after the result was handled, so it is waited for. The frame
        // must not be touched in this branch, only the pointer and m_Data.
        if (c.windowGone) {
            (void)QTest::qWaitFor([this] { return m_pFrame.isNull(); }, 5000);
            EXPECT_TRUE(m_pFrame.isNull());
            EXPECT_FALSE(m_Data.isOpen());
        } else {
            EXPECT_EQ(m_Data.isOpen() ? m_Data.getFilePath() : std::wstring(), c.openAfter);
            EXPECT_EQ(m_pFrame->getModeView() != nullptr, c.viewAfter);
            EXPECT_EQ(m_pFrame->getBlankView() != nullptr, !c.viewAfter);
        }
        // Page 0 in the table stands for no wizard at all, so the expected list is then empty.
        EXPECT_EQ(m_WizardPages, c.wizardPage ? std::vector<int>{c.wizardPage} : std::vector<int>{});
        const std::vector<std::wstring> stored = storedFormNames(first);
        EXPECT_NE(std::find(stored.begin(), stored.end(), newName), stored.end()) << "the change was saved";
        if (c.windowGone)
            break;
        // Save, open and create leave a database open; closing it lets each case start from the
        // same state.
        m_Data.closeDatabase();
    }
    EXPECT_TRUE(fs::exists(zrplatform::toFilePath(created)));
}

TEST_F(DatabaseLifeCycleTest, CancellingThePasswordClosesTheOpenDatabaseWithoutABox)
{
    const std::wstring plain = m_Folder.wide("Plain.fwx");
    const std::wstring locked = m_Folder.wide("Locked.fwx");
    writeDatabase(plain);
    writeDatabase(locked, L"s\u00e9same");
    openAndSettle(plain);
    ASSERT_TRUE(m_pView);

    fwktest::ScriptedAnswerer boxes;
    // Armed before the open, because the prompt is modal and would otherwise wait inside
    // openAndSettle().
    answerPassword(QString(), false);
    openAndSettle(locked);
    EXPECT_TRUE(boxes.texts.isEmpty()) << "a cancelled password is no failure to report";
    EXPECT_FALSE(m_Data.isOpen());
    EXPECT_EQ(m_pFrame->getModeView(), nullptr);
    EXPECT_NE(m_pFrame->getBlankView(), nullptr);

    // The same file opens with the right password afterwards, so the cancelled attempt left
    // nothing behind that blocks it.
    answerPassword(QStringLiteral("s\u00e9same"), true);
    openAndSettle(locked);
    EXPECT_TRUE(m_Data.isOpen());
    EXPECT_EQ(m_Data.getFilePath(), locked);
    EXPECT_EQ(formNames(m_Data), storedFormNames(locked, L"s\u00e9same"));
}

// The prompt checks the password against the header it read; a file given another password while the prompt
// was up refuses the records to the old one, which the user is told is the wrong password.
TEST_F(DatabaseLifeCycleTest, APasswordChangedElsewhereWhileThePromptIsUpFailsTheLoadAsAWrongPassword)
{
    const std::wstring locked = m_Folder.wide("Locked.fwx");
    writeDatabase(locked, L"first-secret");
    const std::vector<std::wstring> forms = storedFormNames(locked, L"first-secret");
    fwktest::ScriptedAnswerer boxes;
    // The callback plays the other program while the prompt is up: it loads the records with the
    // first password, then saves them under the second. The prompt is answered afterwards with the
    // first one, which still fits the header read earlier but no longer the records.
    answerPassword(QStringLiteral("first-secret"), true, [&locked] {
        dataengine::Data other(true);
        ASSERT_EQ(other.openDatabase(locked, false), 0);
        other.setPassword(L"first-secret");
        ASSERT_EQ(other.runUpdate(false, locked), 0);
        other.setPassword(L"second-secret");
        // The second argument has every record written again. Without it only changes would be
        // saved, and the records would not all be under the new password.
        other.setProperties(*other.getProperties(), true);
        ASSERT_EQ(other.runUpdate(true, std::wstring()), 0);
        other.closeDatabase();
    });
    openAndSettle(locked);
    // Compares the whole list, so a second box would fail the test as well as a wrong text.
    EXPECT_EQ(boxes.texts, QStringList{QString::fromStdWString(L"Could not open the specified file (" + locked +
                                                               L").\nReason: Password is incorrect.")});
    EXPECT_FALSE(m_Data.isOpen());
    EXPECT_NE(m_pFrame->getBlankView(), nullptr);
    // A load that fails must not leave forms from the file in memory.
    EXPECT_EQ(formNames(m_Data), std::vector<std::wstring>());
    EXPECT_EQ(storedFormNames(locked, L"second-secret"), forms) << "the file is as the other program left it";
}

TEST_F(DatabaseLifeCycleTest, AFailedSaveKeepsTheDatabaseItsViewAndEveryChangeAndTheNextSaveWorks)
{
    const std::wstring path = m_Folder.wide("Notes.fwx");
    writeDatabase(path);
    openAndSettle(path);
    ASSERT_TRUE(m_pView);
    RecordingModeView* view = m_pView;
    // Makes the engine itself refuse the save. Both updates and inserts on t4 abort, so the form
    // cannot be written by either way.
    m_Data.executeQuery(L"CREATE TRIGGER refuse_update BEFORE UPDATE ON t4 BEGIN SELECT RAISE(ABORT, 'refused'); END;");
    m_Data.executeQuery(L"CREATE TRIGGER refuse_insert BEFORE INSERT ON t4 BEGIN SELECT RAISE(ABORT, 'refused'); END;");
    renameFirstForm(L"Kept");

    // Close, Yes: the save fails, so nothing closes.
    auto question = answerNextBox(QMessageBox::Yes);
    // Armed in the order the boxes appear: first the question, then the failure reported after the
    // save ran. Both have to be ready before the command, which blocks on the question.
    auto failure = answerNextBox(QMessageBox::Ok);
    m_pFrame->executeCommand(ID_FILE_CLOSE);
    EXPECT_EQ(question->text, QStringLiteral("Do you want to close the database?"));
    settle();
    (void)QTest::qWaitFor([&] { return failure->shown; }, 5000);
    EXPECT_TRUE(failure->text.startsWith(QStringLiteral("Could not save the file.\nReason: "))) << failure->text.toStdString();
    EXPECT_EQ(failure->icon, QMessageBox::Critical);
    EXPECT_TRUE(m_Data.isOpen());
    EXPECT_TRUE(m_Data.isModified());
    // The same pointer as before, so the view was kept and not closed and built again.
    EXPECT_EQ(m_pFrame->getModeView(), view);
    // If the close were still pending, the plain save below would close the database when it
    // succeeds; the check that it is still open afterwards covers this too.
    EXPECT_EQ(m_Data.getUpdateThread().pendingAction, 0) << "the close was dropped";

    m_Data.executeQuery(L"DROP TRIGGER refuse_update;");
    m_Data.executeQuery(L"DROP TRIGGER refuse_insert;");
    m_pFrame->executeCommand(ID_SAVE);
    settle();
    EXPECT_FALSE(m_Data.isModified());
    EXPECT_TRUE(m_Data.isOpen());
    const std::vector<std::wstring> stored = storedFormNames(path);
    EXPECT_NE(std::find(stored.begin(), stored.end(), L"Kept"), stored.end());
}

TEST_F(DatabaseLifeCycleTest, ClosingTheWindowDuringALoadLeavesTheFileAsItWas)
{
    const std::wstring path = m_Folder.wide("Notes.fwx");
    writeLargeDatabase(path);
    const std::string before = fwktest::contentOf(path);
    // The large file is used so that the load is still running when the window closes on the next
    // line. settle() works on m_Data alone, so it can be called although the frame may be gone by
    // then.
    lifeCycle().openDatabase(path, false);
    m_pFrame->closeWindow();
    settle();
    (void)QTest::qWaitFor([this] { return m_pFrame.isNull(); }, 5000);
    EXPECT_TRUE(m_pFrame.isNull());
    EXPECT_FALSE(m_Data.isOpen());
    EXPECT_EQ(fwktest::contentOf(path), before);
}

TEST_F(DatabaseLifeCycleTest, CloseAnsweredWhileAnAutomaticSaveRunsClosesOnceThatSaveHasEnded)
{
    const std::wstring path = m_Folder.wide("Notes.fwx");
    writeLargeDatabase(path);
    openAndSettle(path);
    ASSERT_TRUE(m_Data.isOpen());
    renameFirstForm(L"Kept");
    // Every record is written again, so the automatic save is still running when Yes is pressed.
    m_Data.setProperties(*m_Data.getProperties(), true);

    bool saveRanUnderTheQuestion = false;
    // The message is handed to the frame while the question is up, which starts the automatic
    // save. Yes is pressed only once that save is seen running, so the close meets a busy worker.
    whenModal<QMessageBox>([&](QMessageBox* question) {
        m_pFrame->handleMessage(zrplatform::WM_APP_DATA_MODIFIED, 0, 0);
        saveRanUnderTheQuestion = QTest::qWaitFor([this] { return m_Data.getUpdateThread().isRunning(); }, 5000);
        question->button(QMessageBox::Yes)->click();
    });
    // Switched on only now, after the rename and the forced rewrite, so that neither could start a
    // save before the question is shown.
    dataengine::getSettings().autosave = true;
    m_pFrame->executeCommand(ID_FILE_CLOSE);
    // The automatic save, then the close's own.
    const bool closed = QTest::qWaitFor([this] { return !m_Data.isOpen(); }, 30000);
    settle();
    dataengine::getSettings().autosave = false;

    EXPECT_TRUE(saveRanUnderTheQuestion);
    EXPECT_TRUE(closed) << "Yes closed the database after the automatic save";
    EXPECT_EQ(m_pFrame->getModeView(), nullptr);
    EXPECT_NE(m_pFrame->getBlankView(), nullptr);
    const std::vector<std::wstring> stored = storedFormNames(path);
    EXPECT_NE(std::find(stored.begin(), stored.end(), L"Kept"), stored.end());
}

TEST_F(DatabaseLifeCycleTest, ADatabaseAnotherInstanceHoldsIsRefusedAndTheOpenOneStays)
{
    const std::wstring mine = m_Folder.wide("Mine.fwx");
    const std::wstring theirs = m_Folder.wide("Theirs.fwx");
    writeDatabase(mine);
    writeDatabase(theirs);
    // Stands for the other program. It must live until the end of the test, or nobody would claim
    // the file when the frame asks.
    const auto other = handshake(L"other", [theirs] { return theirs; });
    dataengine::getSettings().database_paths = {theirs, mine};
    m_pFrame->updateRecentMenu();
    openAndSettle(mine);
    renameFirstForm(L"Unsaved");

    auto warning = answerNextBox(QMessageBox::Ok);
    // The list was set to theirs, then mine; loading mine moved it to the front, so the other file
    // is now the second entry, one past ID_RECENT_FIRST.
    m_pFrame->executeCommand(ID_RECENT_FIRST + 1);
    settle();
    EXPECT_TRUE(warning->shown);
    EXPECT_EQ(warning->text, QString::fromStdWString(theirs + L" is already opened in another instance of the application."));
    EXPECT_EQ(warning->icon, QMessageBox::Warning);
    EXPECT_EQ(m_Data.getFilePath(), mine);
    EXPECT_TRUE(m_Data.isModified()) << "not even saved";

    // The open database chosen again: nothing happens.
    const int recentOfMine = m_pFrame->menuItemText(ID_RECENT_FIRST) == QString::fromStdWString(mine) ? 0 : 1;
    // The entry is looked up by its text, so the check does not depend on how the refusal left the
    // order of the list.
    m_pFrame->executeCommand(ID_RECENT_FIRST + recentOfMine);
    EXPECT_FALSE(m_Data.getUpdateThread().isRunning());
    EXPECT_TRUE(m_Data.isModified());
}

TEST_F(DatabaseLifeCycleTest, FailedCreationsRemoveOnlyWhatTheyMade)
{
    // A "template" that is a database already: it has a creation date and an identity.
    const std::wstring notATemplate = templatesFolder() + L"/LifeCycleDatabase.tpl";
    writeDatabase(notATemplate);
    // Noted for TearDown(), since the templates folder is shared with the other tests and this
    // file would be offered to their wizards.
    m_TemplatesMade.push_back(notATemplate);
    fs::create_directories(m_Folder.path() / "databases" / "Existing");
    const std::wstring existingFile = m_Folder.writeFile("databases/Existing/Existing.fwx", "mine");
    m_Folder.writeFile("databases/AFile", "not a folder");

    struct Case {
        const char* name;
        std::wstring title;
        std::wstring target;
        QString message;
    };
    // The cases fail at different stages: no template chosen, a folder that cannot be made because
    // a file has its name, a target already there, and a finished copy that is refused when
    // opened. The messages are beginnings only, as the reason for the folder comes from the
    // system.
    const Case cases[] = {
        {"no such template", L"Missing", m_Folder.wide("databases/A/A.fwx"),
         "Cannot create database. Database template data is invalid."},
        {"folder is a file", SHIPPED_TEMPLATE, m_Folder.wide("databases/AFile/B.fwx"),
         "Failed to create database folder '" + QString::fromStdWString(m_Folder.wide("databases/AFile")) +
             "'.\nReason: "},
        {"target exists", SHIPPED_TEMPLATE, existingFile, "Failed to create database."},
        {"not a template", L"LifeCycleDatabase", m_Folder.wide("databases/C/C.fwx"),
         "This database looks like a template, it cannot be opened directly."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        chooseCreate(c.title, c.target);
        auto box = answerNextBox(QMessageBox::Ok);
        lifeCycle().runWizard(2);
        settle();
        EXPECT_TRUE(box->text.startsWith(c.message)) << box->text.toStdString();
        EXPECT_FALSE(m_Data.isOpen());
    }
    // Clean-up after a failure has to tell what the creation made from what it found: the existing
    // file and folder stay, while A and C, which were not there before, must not remain.
    EXPECT_EQ(fwktest::contentOf(existingFile), "mine") << "a file there already stays as it was";
    EXPECT_TRUE(fs::is_directory(m_Folder.path() / "databases" / "Existing"));
    EXPECT_FALSE(fs::exists(m_Folder.path() / "databases" / "A"));
    EXPECT_FALSE(fs::exists(m_Folder.path() / "databases" / "C")) << "the copy and its new folder are gone";
    // The location chosen in the wizard is remembered although no creation succeeded.
    EXPECT_EQ(dataengine::getSettings().database_folder_path, m_Folder.wide("databases"));
}

TEST_F(DatabaseLifeCycleTest, TheSessionEndsOnlyWhenNothingUnsavedIsLost)
{
    const std::wstring path = m_Folder.wide("Notes.fwx");
    const std::wstring large = m_Folder.wide("Large.fwx");
    writeDatabase(path);
    writeLargeDatabase(large);
    struct Case {
        const char* name;
        std::function<void()> prepare;
        bool expected;
        bool openAfter;
        bool modifiedAfter;
    };
    // Changed data is saved and closed, while an unchanged database stays open. A refusal by the
    // view or a failed save stops the end of the session and keeps the change. A running load
    // holds nothing unsaved, so it does not stop it.
    const Case cases[] = {
        {"no database", [] {}, true, false, false},
        {"unchanged", [&] { openAndSettle(path); }, true, true, false},
        {"view refuses", [&] { openAndSettle(path); renameFirstForm(L"A"); m_pView->mayClose = false; }, false, true, true},
        {"changed", [&] { openAndSettle(path); renameFirstForm(L"B"); }, true, false, false},
        // The earlier session's save does not stand for this database's changes.
        {"save fails",
         [&] {
             openAndSettle(path);
             m_Data.executeQuery(L"CREATE TRIGGER refuse BEFORE UPDATE ON t4 BEGIN SELECT RAISE(ABORT, 'no'); END;");
             renameFirstForm(L"C");
             // Only dismisses the failure box that queryEndSession() raises; its text is not
             // checked here.
             answerNextBox(QMessageBox::Ok);
         },
         false, true, true},
        {"loading", [&] { lifeCycle().openDatabase(large, false); }, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Also drops the change an earlier case left unsaved, such as the name "A" after the
        // view's refusal, so it cannot reach the file through a later save.
        m_Data.closeDatabase();
        c.prepare();
        EXPECT_EQ(lifeCycle().queryEndSession(), c.expected);
        settle();
        EXPECT_EQ(m_Data.isOpen(), c.openAfter);
        EXPECT_EQ(m_Data.isModified(), c.modifiedAfter);
        // The first case has no view yet, and others lose theirs with the database, hence the
        // check.
        if (m_pView)
            m_pView->mayClose = true;
        // A trigger is stored in the database file, so without this it would still refuse saves
        // the next time the file is opened.
        if (m_Data.isOpen())
            m_Data.executeQuery(L"DROP TRIGGER IF EXISTS refuse;");
    }
    // "A" was dropped and "C" refused, so "B" is the last name written.
    const std::vector<std::wstring> stored = storedFormNames(path);
    EXPECT_NE(std::find(stored.begin(), stored.end(), L"B"), stored.end()) << "the session's save was written";
}

} // namespace

// Hears what the open database tells its listeners about its properties.
class PropertiesListener : public zrplatform::MessageWindow {
public:
    zrplatform::LRESULT handleMessage(zrplatform::UINT message, zrplatform::WPARAM, zrplatform::LPARAM) override
    {
        if (message == zrplatform::WM_APP_PROPERTIES_CHANGED)
            ++changes;
        return 0;
    }
    int changes = 0;
};

TEST_F(DatabaseLifeCycleTest, ARegionalSettingsChangeReachesOnlyADatabaseThatFollowsThem)
{
    const std::wstring path = m_Folder.wide("Notes.fwx");
    writeDatabase(path);
    PropertiesListener listener;
    // Registered by window handle and for property events only. m_Data is a member of the fixture
    // and outlives the local listener, so the handle has to be removed at the end of the test.
    m_Data.addListener(listener.handle(), dataengine::DATA_EVENT_PROPERTIES);
    struct Case {
        const char* name;
        bool open;
        bool followsSystem;
        int changes;
    };
    const Case cases[] = {{"no database", false, true, 0}, {"own formats", true, false, 0}, {"system formats", true, true, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_Data.closeDatabase();
        if (c.open) {
            openAndSettle(path);
            dataengine::Properties properties = *m_Data.getProperties();
            properties.setUseSystemDateTimeFormat(c.followsSystem);
            m_Data.setProperties(properties);
        }
        // Reset after opening and setting the properties, so that notices heard up to here do not
        // count towards the regional change.
        listener.changes = 0;
        QEvent change(QEvent::LocaleChange);
        // sendEvent() delivers the event before it returns, so the count can be checked at once
        // without waiting.
        QCoreApplication::sendEvent(m_pFrame, &change);
        EXPECT_EQ(listener.changes, c.changes);
        if (c.open) {
            // The regional change must not alter the choice itself, whether the database follows
            // the system or not.
            EXPECT_EQ(m_Data.getProperties()->use_system_datetime_format, c.followsSystem);
        }
    }
    m_Data.removeListener(listener.handle());
}
