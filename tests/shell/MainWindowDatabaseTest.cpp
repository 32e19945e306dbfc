// The real main window, started as the program starts it, through a database's whole life: created in the
// wizard from the shipped template, protected by a password, closed, reopened from the recent menu.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>

#include <filesystem>

#include "common/UTF8Conversion.h"
#include "dataengine/AppServices.h"
#include "dataengine/Data.h"
#include "dataengine/AppSettings.h"
#include "platform/FilePath.h"
#include "shell/BrindleApp.h"
#include "shell/MainFrame.h"
#include "shell/PasswordDlg.h"
#include "shell/dbwizard/DBWizardDlg.h"
#include "shell/dbwizard/NewDBsListCtrl.h"
#include "shell/dbwizard/NewDBsPage.h"
#include "tests/shell/ShellDatabase.h"
#include "tests/support/FileContent.h"
#include "tests/support/GuiTestApp.h"
#include "tests/support/ScriptedAnswerer.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/WhenModal.h"

using fwktest::whenModal;

namespace {

namespace fs = std::filesystem;

void type(QWidget* widget, const QString& text)
{
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

bool idle(dataengine::Data& data) { return !data.getUpdateThread().isRunning(); }

TEST(MainWindowDatabase, CreatedFromTheShippedTemplateProtectedClosedAndReopenedFromTheRecentMenu)
{
    BrindleApp& app = *BrindleApp::instance();
    dataengine::Data& data = *app.getData();
    fwktest::TemporaryFolder folder;
    const std::wstring shipped = dataengine::getTemplatesFolder() + L"/Default.tpl";
    ASSERT_TRUE(fs::exists(zrplatform::toFilePath(shipped))) << "the build writes the shipped template";

    // A first start: nothing was ever opened, so the wizard offers a new database. The user picks the shipped
    // template and types a name.
    fs::remove(zrplatform::toFilePath(app.getSettingsPath()));
    app.getSettings() = dataengine::AppSettings();
    QString wizardFailure = QStringLiteral("not shown");
    auto wizard = whenModal<dbwizard::DBWizardDlg>([&](dbwizard::DBWizardDlg* dialog) {
        wizardFailure.clear();
        if (dialog->getActiveIndex() != dbwizard::DBWizardDlg::PAGE_NEW)
            wizardFailure = QStringLiteral("not on the new page");
        dbwizard::NewDBsListCtrl& list = *dialog->newPage()->list();
        QAbstractItemView* view = list.activeView();
        if (!view->model() || view->model()->rowCount() != 1) {
            wizardFailure = QStringLiteral("the shipped template is not offered");
            dialog->reject();
            return;
        }
        fwktest::grabWidget(*dialog, QStringLiteral("main-window-database-wizard"));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(view->model()->index(0, 0)).center());
        QLineEdit* name = dialog->newPage()->nameEdit();
        name->clear();
        type(name, QStringLiteral("Diary"));
        QTest::mouseClick(dialog->okButton(), Qt::LeftButton);
    });
    ASSERT_TRUE(app.initInstance());
    app.getSettings().database_folder_path = folder.wide();
    // Every change is saved at once; Close, answered while such a save runs, follows it.
    app.getSettings().autosave = true;
    QPointer<MainFrame> frame = app.getMainWindow();
    ASSERT_TRUE(frame);

    const std::wstring path = folder.wide("Diary/Diary.fwx");
    ASSERT_TRUE(QTest::qWaitFor([&] { return *wizard && data.isOpen() && idle(data) && frame->getModeView(); }, 10000));
    EXPECT_TRUE(wizardFailure.isEmpty()) << wizardFailure.toStdString();
    ASSERT_EQ(data.getFilePath(), path);
    EXPECT_EQ(dataengine::getSettings().database_paths.front(), path);
    EXPECT_NE(fwktest::contentOf(app.getSettingsPath()).find(zrcommon::toUTF8(path)), std::string::npos)
        << "the recent list is in the settings file";
    const std::wstring guid = data.getProperties()->database_guid;
    EXPECT_FALSE(guid.empty()) << "the new database has an identity of its own";
    EXPECT_EQ(dataengine::Data(true).checkTemplate(shipped), 0) << "the template stays a template";
    std::vector<std::wstring> templateForms;
    {
        // A template is no database to load: its forms are read from a database of its own made from it.
        const std::wstring copy = folder.wide("copy.fwx");
        fs::copy_file(zrplatform::toFilePath(shipped), zrplatform::toFilePath(copy));
        dataengine::Data reader(true);
        ASSERT_EQ(reader.initializeFromTemplate(copy), 0);
        ASSERT_EQ(reader.openDatabase(copy, false), 0);
        ASSERT_EQ(reader.runUpdate(false, copy), 0);
        templateForms = shelltest::formNames(reader);
        EXPECT_NE(reader.getProperties()->database_guid, guid);
    }
    EXPECT_EQ(shelltest::formNames(data), templateForms);

    // A password, set as the properties dialog's Apply sets one.
    data.setPassword(L"Tr\u00e8s secret");
    data.setProperties(*data.getProperties(), true);

    // Database, Close, Yes: saved and closed.
    QAction* close = nullptr;
    for (QAction* action : frame->menuBar()->findChildren<QAction*>())
        if (action->text() == QStringLiteral("Close\tCtrl+E"))
            close = action;
    ASSERT_NE(close, nullptr);
    auto question = fwktest::answerNextBox(QMessageBox::Yes);
    close->trigger();
    EXPECT_EQ(question->text, QStringLiteral("Do you want to close the database?"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !data.isOpen() && idle(data); }, 10000));
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("Fernwick [no database]"));

    // Reopened from the recent menu: a wrong password gives the box and the dialog stays; the right one loads.
    QAction* recent = nullptr;
    for (QAction* action : frame->menuBar()->findChildren<QAction*>())
        if (action->text() == QString::fromStdWString(path))
            recent = action;
    ASSERT_NE(recent, nullptr);
    QStringList boxes;
    auto password = whenModal<PasswordDlg>([&](PasswordDlg* dialog) {
        fwktest::ScriptedAnswerer answerer;
        QPushButton* ok = dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
        type(dialog->passwordEdit(), QStringLiteral("tres secret"));
        QTest::mouseClick(ok, Qt::LeftButton);
        boxes = answerer.texts;
        if (!dialog->isVisible())
            return;
        dialog->passwordEdit()->clear();
        type(dialog->passwordEdit(), QStringLiteral("Tr\u00e8s secret"));
        QTest::mouseClick(ok, Qt::LeftButton);
    });
    recent->trigger();
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return *password && data.isOpen() && idle(data) && frame->getModeView(); }, 10000));
    EXPECT_EQ(boxes, QStringList{QStringLiteral("The password is incorrect!")});
    EXPECT_EQ(data.getFilePath(), path);
    EXPECT_EQ(data.getProperties()->database_guid, guid);
    EXPECT_EQ(shelltest::formNames(data), templateForms);

    // Exit, Yes: the window goes.
    auto leave = fwktest::answerNextBox(QMessageBox::Yes);
    frame->executeCommand(57665);
    EXPECT_EQ(leave->text, QStringLiteral("Do you want to exit?"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return frame.isNull(); }, 10000));
    EXPECT_FALSE(data.isOpen());
}

} // namespace
