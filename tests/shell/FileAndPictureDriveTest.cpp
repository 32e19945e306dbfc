// Attachments and pictures in the real main window on a password-protected database file: a file dropped on an
// item and a picture uploaded, saved, the database closed and reopened through the password dialog; the item
// opened again loads both, and both dragged out and exported come back byte for byte.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QDialogButtonBox>
#include <QDrag>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPainter>
#include <QPushButton>
#include <QTest>

#include <filesystem>

#include "common/ZRAppUtils.h"
#include "dataengine/AppServices.h"
#include "dataengine/Categories.h"
#include "dataengine/Category.h"
#include "dataengine/Data.h"
#include "dataengine/ExportThread.h"
#include "dataengine/FieldTypes.h"
#include "dataview/DDFile.h"
#include "dataview/DDImage.h"
#include "dataview/DataDialog.h"
#include "dataview/FileFieldCtrl.h"
#include "platform/FilePath.h"
#include "platform/WindowMessages.h"
#include "platform/WindowMessaging.h"
#include "preview_mode/CatsTreeCtrl.h"
#include "preview_mode/ItemTypesView.h"
#include "preview_mode/ListSearchView.h"
#include "preview_mode/ListTreeSplitter.h"
#include "preview_mode/UserDataList.h"
#include "shell/BrindleApp.h"
#include "shell/MainFrame.h"
#include "shell/PasswordDlg.h"
#include "tests/preview_mode/PreviewTestDatabase.h"
#include "tests/shell/ShellDatabase.h"
#include "tests/support/DragStartWatch.h"
#include "tests/support/FieldControlOf.h"
#include "tests/support/FileDrop.h"
#include "tests/support/FileContent.h"
#include "tests/support/GuiTestApp.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/WhenModal.h"
#include "zrgui/ZRTreeNode.h"

namespace {

namespace fs = std::filesystem;
using dataview::DDFile;
using dataview::DDImage;
using dataview::FileFieldCtrl;
using preview_mode::ListTreeSplitter;

const std::wstring kPassword = L"Picture s\u00e9cret";
const QColor kPictureColour(200, 30, 40);

bool idle(dataengine::Data& data) { return !data.getUpdateThread().isRunning(); }

void type(QWidget* widget, const QString& text)
{
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

std::string pngBytes()
{
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(kPictureColour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes.toStdString();
}

// An Album form (title and photo) and one item of it filed under Work, in a file with a password.
void createAlbum(const std::wstring& path)
{
    dataengine::Data writer(true);
    writer.setPassword(kPassword);
    dataengine::Entity form = shelltest::makeForm(L"Album");
    form.addField(L"Photo", dataengine::TYPE_IMAGE, dataengine::REP_IMAGE, 0, zrplatform::RECT{10, 40, 160, 190}, false);
    writer.saveEntityDef(form);
    const dataengine::Category work = writer.getSerializator().getCategories().addRootCategory(L"Work", 0);
    shelltest::addItem(writer, L"Album", L"Holiday", work.getValue().getMask());
    ASSERT_EQ(writer.runUpdate(true, path), 0);
}

// Chooses the entry of the next popup menu, once it is up.
void chooseInNextMenu(const QString& entry)
{
    auto* poll = new QTimer;
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, [poll, entry] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (menu == nullptr)
            return;
        poll->stop();
        poll->deleteLater();
        for (QAction* action : menu->actions())
            if (action->text() == entry && action->isEnabled()) {
                QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
                return;
            }
        menu->close();
    });
    poll->start();
}

// The only password dialog that comes up gets the password.
std::shared_ptr<bool> answerPassword()
{
    return fwktest::whenModal<PasswordDlg>([](PasswordDlg* dialog) {
        type(dialog->passwordEdit(), QString::fromStdWString(kPassword));
        QTest::mouseClick(dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
    });
}

// What the drag last started from the widget offered: the local files of its file list.
std::vector<fs::path> draggedFiles(QWidget& source)
{
    std::vector<fs::path> files;
    const QList<QDrag*> drags = source.findChildren<QDrag*>();
    if (!drags.isEmpty())
        for (const QUrl& url : drags.back()->mimeData()->urls())
            files.emplace_back(url.toLocalFile().toStdString());
    return files;
}

// Press, then a move past the drag distance: the drag runs and ends at once offscreen.
void dragOut(QWidget* widget)
{
    const QPoint from = widget->rect().center();
    QTest::mousePress(widget, Qt::LeftButton, {}, from);
    QTest::mouseMove(widget, from + QPoint(QApplication::startDragDistance() + 5, 0));
    QTest::mouseRelease(widget, Qt::LeftButton, {}, from);
}

class FileAndPictureDrive : public ::testing::Test {
protected:
    ListTreeSplitter& browser() { return *static_cast<ListTreeSplitter*>(frame->getModeView()); }
    dataview::DataDialog& form() { return *browser().getLeftPane()->getForm(); }
    preview_mode::UserDataList& list() { return *browser().getLeftPane()->getList(); }

    bool openDatabase(const std::function<void()>& start)
    {
        auto password = answerPassword();
        start();
        return QTest::qWaitFor(
            [&] { return *password && data.isOpen() && idle(data) && app.getMainWindow()->getModeView(); }, 20000);
    }

    // Work checked in the category tree, the item opened from the list.
    void openHoliday()
    {
        preview_mode::CatsTreeCtrl& tree = *browser().getRightPane()->getTree();
        previewtest::settle(data);
        tree.setFocus();
        tree.setCurrentItem(tree.getNodeByName(QStringLiteral("Work"))->getRawNode());
        QTest::keyClick(&tree, Qt::Key_Space);
        ASSERT_TRUE(QTest::qWaitFor([&] { return list().getRowCount() == 1; }, 5000));
        previewtest::settle(data);
        const QRect row = list().visualRect(list().getModel()->index(0, 0));
        QTest::mouseClick(list().viewport(), Qt::LeftButton, {}, row.center());
        QTest::mouseDClick(list().viewport(), Qt::LeftButton, {}, row.center());
        ASSERT_TRUE(QTest::qWaitFor([&] { return browser().getLeftPane()->isFormShown(); }, 5000));
    }

    FileFieldCtrl* fileField() { return fwktest::fieldControlOf<FileFieldCtrl>(form()); }
    DDImage* pictureBox() { return form().viewport()->findChild<DDImage*>(); }

    QAction* menuAction(const QString& text)
    {
        for (QAction* action : frame->menuBar()->findChildren<QAction*>())
            if (action->text() == text)
                return action;
        return nullptr;
    }

    BrindleApp& app = *BrindleApp::instance();
    dataengine::Data& data = *app.getData();
    fwktest::TemporaryFolder folder;
    QPointer<MainFrame> frame;
    QList<QUrl> opened;
};

TEST_F(FileAndPictureDrive, AFileAndAPictureComeBackByteForByteAfterTheDatabaseWasReopened)
{
    const std::wstring path = folder.wide("Album.fwx");
    createAlbum(path);
    const std::string attachment("attached \0\x01\x02 bytes\r\n", 19);
    const std::wstring attachmentPath = folder.writeFile("notes.bin", attachment);
    const std::string picture = pngBytes();
    const std::wstring picturePath = folder.writeFile("photo.png", picture);

    // The album is the database last opened: the start opens it and asks for its password.
    fs::remove(zrplatform::toFilePath(app.getSettingsPath()));
    app.getSettings() = dataengine::AppSettings();
    // The saves are the test's own: attaching would start automatic ones between its steps.
    app.getSettings().autosave = false;
    app.getSettings().database_paths = {path};
    app.saveSettings();
    ASSERT_TRUE(openDatabase([&] { ASSERT_TRUE(app.initInstance()); }));
    frame = app.getMainWindow();
    ASSERT_TRUE(frame);
    // The export shows its folder on the desktop; here that is recorded.
    frame->setOpener([this](const QUrl& url) {
        opened.append(url);
        return true;
    });
    frame->resize(1000, 640);
    ASSERT_TRUE(QTest::qWaitFor([&] { return frame->isVisible(); }, 5000));
    openHoliday();

    // A file dropped on the form beside the photo.
    ASSERT_TRUE(fwktest::dropFiles(*form().viewport(), {attachmentPath}, QPoint(220, 60)));
    ASSERT_NE(fileField(), nullptr);

    // A picture uploaded through the box's menu and the file dialog.
    ASSERT_NE(pictureBox(), nullptr);
    QString uploadCaption;
    fwktest::whenModal<QFileDialog>([&](QFileDialog* dialog) {
        uploadCaption = dialog->windowTitle();
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        name->setText(QString::fromStdWString(picturePath));
        QTest::keyClick(name, Qt::Key_Return);
    });
    chooseInNextMenu(QStringLiteral("Upload picture"));
    QTest::mouseClick(pictureBox(), Qt::RightButton, {}, pictureBox()->rect().center());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !uploadCaption.isNull(); }, 5000));
    fwktest::grabWidget(*frame, QStringLiteral("file-and-picture-attached"));

    // Saved as the frame saves the shown item, closed, and the database closed (saved).
    ASSERT_EQ(zrplatform::sendMessage(browser().handle(), zrplatform::WM_APP_SAVE_VIEW, 0, 0), 1);
    frame->executeCommand(ListTreeSplitter::ID_EXIT);
    ASSERT_FALSE(browser().getLeftPane()->isFormShown()) << "saved: closing asks nothing";
    auto closing = fwktest::answerNextBox(QMessageBox::Yes);
    menuAction(QStringLiteral("Close\tCtrl+E"))->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return closing->shown && !data.isOpen() && idle(data); }, 20000));

    // Reopened from the recent menu with the password; the item opened again.
    QAction* recent = menuAction(QString::fromStdWString(path));
    ASSERT_NE(recent, nullptr);
    ASSERT_TRUE(openDatabase([&] { recent->trigger(); }));
    openHoliday();

    FileFieldCtrl* file = fileField();
    ASSERT_NE(file, nullptr);
    const QImage loadedIcon = DDFile::loadIcon(DDFile::ICON_LOADED).toImage();
    ASSERT_TRUE(QTest::qWaitFor([&] { return file->getIconWindow()->pixmap().toImage() == loadedIcon; }, 10000))
        << "the attachment loads on its own";
    DDImage* box = pictureBox();
    ASSERT_NE(box, nullptr);
    const QPoint middle = box->pictureRect().center();
    ASSERT_TRUE(QTest::qWaitFor([&] { return box->grab().toImage().pixelColor(middle) == kPictureColour; }, 10000))
        << "the picture is drawn";
    fwktest::grabWidget(*frame, QStringLiteral("file-and-picture-reopened"));
    const QImage boxImage = box->grab().toImage();
    EXPECT_EQ(boxImage.pixelColor(box->pictureRect().topLeft() + QPoint(1, 1)), kPictureColour) << "stretched";
    EXPECT_EQ(boxImage.pixelColor(box->pictureRect().bottomRight() - QPoint(1, 1)), kPictureColour);

    // Both dragged out: private copies with the stored bytes while the drag runs, gone after it.
    const fs::path privateFolder = zrplatform::toFilePath(zrcommon::ZRAppUtils::getTempDirectory());
    const fwktest::DragStartWatch fileDrag(*form().viewport(), privateFolder);
    dragOut(file->getIconWindow());
    const std::vector<fs::path> fileCopies = draggedFiles(*form().viewport());
    ASSERT_EQ(fileCopies.size(), 1u);
    EXPECT_EQ(fileCopies[0].filename(), "notes.bin");
    ASSERT_EQ(fileDrag.filesAtStart().count(fileCopies[0]), 1u);
    EXPECT_EQ(fileDrag.filesAtStart().at(fileCopies[0]), attachment);
    EXPECT_FALSE(fs::exists(fileCopies[0]));
    const fwktest::DragStartWatch pictureDrag(*box, privateFolder);
    dragOut(box);
    const std::vector<fs::path> pictureCopies = draggedFiles(*box);
    ASSERT_EQ(pictureCopies.size(), 1u);
    EXPECT_EQ(pictureCopies[0].extension(), ".PNG");
    ASSERT_EQ(pictureDrag.filesAtStart().count(pictureCopies[0]), 1u);
    EXPECT_EQ(pictureDrag.filesAtStart().at(pictureCopies[0]), picture);
    EXPECT_FALSE(fs::exists(pictureCopies[0]));

    // "Save file(s)" on the attachment: the frame's File(s) export writes it into the chosen folder.
    const fs::path exports = folder.path() / "exports";
    fs::create_directories(exports);
    QString exportCaption;
    fwktest::whenModal<QFileDialog>([&](QFileDialog* dialog) {
        exportCaption = dialog->windowTitle();
        dialog->setDirectory(QString::fromStdString(exports.string()));
        QMetaObject::invokeMethod(dialog, "accept");
    });
    chooseInNextMenu(QStringLiteral("Save file(s)"));
    QTest::mouseClick(file->getIconWindow(), Qt::RightButton, {}, file->getIconWindow()->rect().center());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !opened.isEmpty() && !data.getExportThread().isRunning(); }, 20000));
    EXPECT_EQ(exportCaption, QStringLiteral("Specify export location..."));
    EXPECT_EQ(fwktest::contentOf(exports / "notes.bin"), attachment);

    // Exit, Yes: the window goes.
    auto leave = fwktest::answerNextBox(QMessageBox::Yes);
    frame->executeCommand(57665);
    ASSERT_TRUE(QTest::qWaitFor([&] { return frame.isNull(); }, 20000));
    EXPECT_FALSE(data.isOpen());
}

} // namespace
