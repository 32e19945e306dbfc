// The picture field in the form window on a real database file: what its box shows while and after the
// stored picture loads, what an upload or a delete does to the box, and what a save leaves in the file.
#include "tests/dataview/FormTestSupport.h"

#include "common/ThreadPool.h"
#include "common/ZRBitMask.h"
#include "common/ZRAppUtils.h"
#include "common/ZRException.h"
#include "dataengine/Categories.h"
#include "dataengine/Category.h"
#include "dataengine/Image.h"
#include "dataengine/Images.h"
#include "dataview/DDImage.h"
#include "dataview/ImageFieldCtrl.h"
#include "tests/dataview/LoaderLatch.h"
#include "tests/support/DragStartWatch.h"
#include "tests/support/FileContent.h"
#include "tests/support/TemporaryFolder.h"

#include <QBuffer>
#include <QDrag>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QTest>
#include <QRegularExpression>
#include <QUrl>

#include <optional>

namespace formtest {
namespace {

using dataview::DDImage;
using dataview::ImageFieldCtrl;

// These are the order ids of the fields, so they must follow the order of the addField() calls in
// the fixture's constructor.
enum AlbumField { PHOTO, TITLE };

const QColor WHITE(Qt::white);
const QColor RED(Qt::red);
const QColor BLUE(Qt::blue);
const QColor GREEN(Qt::green);

// A picture file of one colour, or of four: red, green, blue and yellow quadrants.
std::string pictureBytes(const QColor& colour, const char* format, bool quadrants = false)
{
    QImage image(16, 12, QImage::Format_RGB32);
    image.fill(colour);
    // The four 8 by 6 rectangles cover the whole 16 by 12 image, so `colour` has no effect when
    // quadrants are asked for.
    if (quadrants) {
        QPainter painter(&image);
        painter.fillRect(0, 0, 8, 6, Qt::red);
        painter.fillRect(8, 0, 8, 6, Qt::green);
        painter.fillRect(0, 6, 8, 6, Qt::blue);
        painter.fillRect(8, 6, 8, 6, Qt::yellow);
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes.toStdString();
}

// Plays the user's part in what opens: chooses the menu entry, types the file name into the file dialog
// and confirms every message box, recording its text.
class UserScript {
public:
    // An open menu or file dialog runs its own event loop while the test's call is still waiting.
    // A timer keeps firing in there, so the script can act from inside.
    UserScript()
    {
        m_Timer.setInterval(10);
        QObject::connect(&m_Timer, &QTimer::timeout, [this] { chooseMenuEntry(); });
        m_Timer.start();
    }

    // Must equal the action's text exactly; an entry that is not found just gets the menu closed.
    QString menuEntry;
    QString typedFileName;
    // Empty until the entry has been seen in a menu, so a missing entry can be told from one that
    // is offered but disabled, which gives false.
    std::optional<bool> entryEnabled;
    const QStringList& messages() const { return m_Answerer.texts; }

private:
    // Runs every 10 ms and does nothing while no menu is open. An enabled entry is clicked; with a
    // disabled or missing one the menu is closed, since otherwise it would stay open and the test
    // would hang.
    void chooseMenuEntry()
    {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (menu == nullptr)
            return;
        for (QAction* action : menu->actions())
            if (action->text() == menuEntry) {
                entryEnabled = action->isEnabled();
                if (action->isEnabled()) {
                    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
                    return;
                }
            }
        menu->close();
    }
    void typeFileName(QDialog* dialog)
    {
        // fileNameEdit is the object name of the line edit in Qt's own file dialog. Other dialogs
        // the answerer reports, such as message boxes, are left alone here.
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        if (qobject_cast<QFileDialog*>(dialog) == nullptr || name == nullptr)
            return;
        name->setText(typedFileName);
        QTest::keyClick(name, Qt::Key_Return);
    }

    QTimer m_Timer;
    ScriptedAnswerer m_Answerer{{}, [this](QDialog* dialog) { typeFileName(dialog); }};
};

class ImageFieldCtrlTest : public FormTest {
protected:
    // Writes the form and the category to the database file before the dialog is used, so each
    // test starts with a real file at `path`.
    ImageFieldCtrlTest()
    {
        form.addField(L"Photo", TYPE_IMAGE, REP_IMAGE, 0, RECT{10, 10, 130, 100}, false);
        form.addField(L"Title", TYPE_TEXT, REP_EDITBOX, 0, RECT{140, 10, 300, 32}, false);
        data.saveEntityDef(form);
        data.getSerializator().getCategories().addRootCategory(L"Work", 0);
        work = zrcommon::ZRBitMask(
            data.getSerializator().getCategories().getRootCategories().back().getValue().getMask());
        EXPECT_EQ(data.runUpdate(true, path), 0);
        // Loads run through unless a test closes the latch.
        latch.open();
        // The dialog gets the fixture's own pool, so a test can wait for its loaders and ask
        // whether one is left.
        dialog.setThreadPool(&pool);
        dialog.resize(320, 140);
        dialog.show();
        dialog.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog));
    }

    // Stores the picture file's bytes in the database file; what is in memory is forgotten, so that a load
    // reads the file.
    int storePicture(const std::string& bytes, const std::string& fileName)
    {
        Image picture;
        picture.loadFromFile(folder.writeFile(fileName, bytes));
        const int id = data.storeImage(picture);
        EXPECT_EQ(data.runUpdate(true, path), 0);
        // Comes after the update, which needs the picture in memory to write it.
        data.getSerializator().getImages().clear();
        return id;
    }

    // The bytes the database file holds under the id once the changes have been written; none when the
    // picture is not there.
    std::optional<std::string> pictureInFile(int id)
    {
        // Not a mere query: it writes everything pending first. A deletion already made in the
        // engine would therefore reach the file here and show up as a missing picture.
        EXPECT_EQ(data.runUpdate(true, path), 0);
        data.getSerializator().getImages().clear();
        Image read;
        try {
            if (!data.getImage(id, &read))
                return std::nullopt;
        } catch (const zrcommon::ZRException&) {
            return std::nullopt; // the engine reports a missing row as an error
        }
        return std::string(reinterpret_cast<const char*>(read.getData()), std::size_t(read.getSize()));
    }

    void showItem(const std::wstring& photoValue)
    {
        UserEntity item = newItem(data, form);
        item.fields.at(PHOTO).value = photoValue;
        // The item gets the same category that the tests pass to isModified() and save(), so a
        // difference found there comes from the fields and not from the category.
        item.cats_mask = work;
        showItem(item);
    }
    void showItem(const Entity& item)
    {
        dialog.setMode(false, &data);
        dialog.loadForm(item);
        dialog.layoutFields();
    }

    // Looked up on each call because clearing or loading the form replaces the controls; a
    // reference must not be kept across showItem().
    ImageFieldCtrl& photo() { return *dynamic_cast<ImageFieldCtrl*>(control(dialog, PHOTO)); }
    // The box of the item shown; boxes of items shown before may wait for their deletion.
    DDImage* box()
    {
        for (DDImage* candidate : dialog.getClientWindow()->findChildren<DDImage*>())
            if (candidate->isVisible())
                return candidate;
        return nullptr;
    }
    // True means only that loading has ended, not that a picture is shown: it also holds for a
    // field without picture and for stored bytes that cannot be decoded.
    bool waitUntilLoaded()
    {
        return QTest::qWaitFor([&] { return !photo().isLoading(); }, 20000);
    }
    QImage grabBox(const QString& name) { return fwktest::grabWidget(*box(), name); }
    // One pixel in the middle is enough for pictures of a single colour and for the empty white
    // box.
    QColor shownColour() { return grabBox(QStringLiteral("picture_box")).pixelColor(box()->rect().center()); }

    // Right-clicks the box and chooses the entry; what the menu offered comes back in the script.
    void choose(UserScript& script, const QString& entry)
    {
        script.menuEntry = entry;
        // Without the reset, the answer of an earlier choice could pass for this one when the menu
        // lacks the entry.
        script.entryEnabled.reset();
        QTest::mouseClick(box(), Qt::RightButton, {}, box()->rect().center());
    }
    void upload(UserScript& script, const std::wstring& path)
    {
        // Set before the menu opens, because the file dialog comes up while choose() is still
        // running.
        script.typedFileName = QString::fromStdWString(path);
        choose(script, QStringLiteral("Upload picture"));
    }

    std::wstring savedValue() { return dialog.getWorkingEntity().fields.at(PHOTO).getValue(); }

    // Must stay ahead of `path`, which is initialised from it.
    fwktest::TemporaryFolder folder;
    const std::wstring path = folder.wide("Album.fwx");
    Entity form{L"Album"};
    zrcommon::ZRBitMask work;
    const std::string redPng = pictureBytes(RED, "PNG");
    const std::string bluePng = pictureBytes(BLUE, "PNG");
    // Declared before the pool and the dialog, so it is destroyed after them: the dialog goes
    // first, then the pool with its loaders, then the latch those loaders may wait on.
    fwktest::LoaderLatch latch;
    zrcommon::ThreadPool pool;
    DataDialog dialog;
};

TEST_F(ImageFieldCtrlTest, AFieldWithoutPictureShowsAWhiteBoxAndOffersOnlyTheUpload)
{
    // No value, zero and a text that is no number all mean that there is no stored picture, so
    // nothing may start loading.
    for (const std::wstring value : {L"", L"0", L"abc"}) {
        SCOPED_TRACE(QString::fromStdWString(value).toStdString());
        showItem(value);
        ASSERT_NE(box(), nullptr);
        EXPECT_FALSE(photo().isLoading());
        EXPECT_EQ(shownColour(), WHITE);
        UserScript script;
        choose(script, QStringLiteral("Delete picture"));
        // The entry was found in the menu but disabled; an empty optional would mean that it was
        // not offered at all.
        EXPECT_EQ(script.entryEnabled, std::optional<bool>(false));
        EXPECT_FALSE(dialog.isModified(work));
        dialog.clearForm();
    }
}

TEST_F(ImageFieldCtrlTest, TheStoredPictureLoadsFromTheFileAndFillsTheBoxInsideItsFrame)
{
    const int id = storePicture(pictureBytes(WHITE, "PNG", true), "quadrants.png");
    showItem(std::to_wstring(id));
    ASSERT_TRUE(waitUntilLoaded());
    const QImage grab = grabBox(QStringLiteral("picture_box_stretched"));
    const QRect inside = box()->pictureRect();
    // The field's rectangle from (10, 10) to (130, 100) has exclusive right and bottom edges,
    // which makes a box of 120 by 90.
    EXPECT_EQ(box()->geometry(), QRect(10, 10, 120, 90));
    EXPECT_GT(inside.left(), 0) << "the frame stays around the picture";
    // Stretched to the box without keeping the proportions: each quadrant fills a quarter of it.
    const int x1 = inside.left() + inside.width() / 4, x2 = inside.left() + inside.width() * 3 / 4;
    // One and three quarters of each side give the middle of each quadrant, well away from the
    // seams where stretching may mix the colours.
    const int y1 = inside.top() + inside.height() / 4, y2 = inside.top() + inside.height() * 3 / 4;
    EXPECT_EQ(grab.pixelColor(x1, y1), RED);
    EXPECT_EQ(grab.pixelColor(x2, y1), GREEN);
    EXPECT_EQ(grab.pixelColor(x1, y2), BLUE);
    EXPECT_EQ(grab.pixelColor(x2, y2), QColor(Qt::yellow));
    EXPECT_NE(grab.pixelColor(0, grab.height() / 2), RED) << "the frame is drawn over no picture";
    EXPECT_FALSE(dialog.isModified(work));
}

TEST_F(ImageFieldCtrlTest, AnUploadShowsTheNewPictureOrWhatWasThereBeforeAndTheSaveDeletesWhatItReplaced)
{
    // Start is what the field holds before the upload. Value is what the saved item must hold
    // afterwards: nothing, the old picture's id or a new one.
    enum Start { NOTHING, SHOWN, UNDECODABLE, DELETED };
    enum Value { EMPTY, OLD, NEW };
    const std::wstring text = folder.writeFile("notes.txt", "plain words");
    // Has the right extension, but the first 40 bytes of a JPEG are too few to decode.
    const std::wstring damaged = folder.writeFile("damaged.jpg", pictureBytes(BLUE, "JPG").substr(0, 40));
    const std::wstring blue = folder.writeFile("blue.png", bluePng);
    struct Case {
        Start start;
        std::wstring file;
        QColor shown;
        Value value;
    };
    // Each of the four starts meets each of the three files. A failed upload leaves things as they
    // were: a deleted picture stays deleted, and stored bytes that cannot be decoded keep their id
    // although the box is white.
    const Case cases[] = {
        {NOTHING, text, WHITE, EMPTY},    {NOTHING, damaged, WHITE, EMPTY},    {NOTHING, blue, BLUE, NEW},
        {SHOWN, text, RED, OLD},          {SHOWN, damaged, RED, OLD},          {SHOWN, blue, BLUE, NEW},
        {UNDECODABLE, text, WHITE, OLD},  {UNDECODABLE, damaged, WHITE, OLD},  {UNDECODABLE, blue, BLUE, NEW},
        {DELETED, text, WHITE, EMPTY},    {DELETED, damaged, WHITE, EMPTY},    {DELETED, blue, BLUE, NEW},
    };
    for (const Case& c : cases) {
        // The tens give the start and the units the file, so 21 is the damaged file uploaded over
        // an undecodable picture.
        SCOPED_TRACE(int(c.start) * 10 + (c.file == text ? 0 : c.file == damaged ? 1 : 2));
        const std::string oldBytes = c.start == UNDECODABLE ? std::string("no picture at all") : redPng;
        // 0 stands for no stored picture, and the check of the old picture after the save is
        // skipped for it.
        const int old = c.start == NOTHING ? 0 : storePicture(oldBytes, "old.png");
        showItem(c.start == NOTHING ? std::wstring() : std::to_wstring(old));
        ASSERT_TRUE(waitUntilLoaded());
        UserScript script;
        if (c.start == DELETED) {
            choose(script, QStringLiteral("Delete picture"));
            EXPECT_EQ(script.entryEnabled, std::optional<bool>(true));
        }

        upload(script, c.file);
        EXPECT_EQ(shownColour(), c.shown);
        const QString told = QStringLiteral("Uploading '%1' failed. Make sure this is a valid image file.")
                                 .arg(QString::fromStdWString(c.file));
        // A successful upload says nothing, and a failed one shows exactly one message naming the
        // file.
        EXPECT_EQ(script.messages(), c.value == NEW ? QStringList() : QStringList{told});

        ASSERT_TRUE(dialog.save(work));
        const std::wstring value = savedValue();
        if (c.value == EMPTY) {
            EXPECT_EQ(value, L"");
        } else if (c.value == OLD) {
            EXPECT_EQ(value, std::to_wstring(old));
        } else {
            ASSERT_NE(value, L"");
            EXPECT_NE(value, std::to_wstring(old));
            EXPECT_EQ(pictureInFile(std::stoi(value)), std::optional<std::string>(bluePng));
        }
        if (old != 0) {
            // The old bytes survive only when the item still refers to them. After a replacement
            // or a deletion the save has to remove them from the file.
            EXPECT_EQ(pictureInFile(old), c.value == OLD ? std::optional<std::string>(oldBytes) : std::nullopt);
        }
        EXPECT_FALSE(dialog.isModified(work));
        dialog.clearForm();
    }
}

// Two uploads without a save in between: the item must end up with the second, and the deletion
// must still hit the picture that was stored at the start, not the one in the middle.
TEST_F(ImageFieldCtrlTest, ReplacedTwiceThenSavedTheStoredPictureIsDeletedAndTheOneInBetweenDropped)
{
    const int red = storePicture(redPng, "red.png");
    showItem(std::to_wstring(red));
    ASSERT_TRUE(waitUntilLoaded());
    UserScript script;
    upload(script, folder.writeFile("blue.png", bluePng));
    const std::string greenPng = pictureBytes(GREEN, "PNG");
    upload(script, folder.writeFile("green.png", greenPng));
    EXPECT_EQ(shownColour(), GREEN);
    EXPECT_TRUE(dialog.isModified(work));

    ASSERT_TRUE(dialog.save(work));
    EXPECT_EQ(script.messages(), QStringList());
    // The saved value is the new picture's id as decimal text; stoi throws if the save left it
    // empty.
    const int green = std::stoi(savedValue());
    EXPECT_EQ(pictureInFile(green), std::optional<std::string>(greenPng));
    EXPECT_EQ(pictureInFile(red), std::nullopt);
    EXPECT_EQ(shownColour(), GREEN);
    EXPECT_FALSE(dialog.isModified(work));
}

TEST_F(ImageFieldCtrlTest, AReplacedPictureLeftUnsavedStaysInTheFileAndTheItem)
{
    const int red = storePicture(redPng, "red.png");
    showItem(std::to_wstring(red));
    // Saved before the upload so that the item has an id and can be fetched again after the form
    // is cleared.
    ASSERT_TRUE(dialog.save(work));
    const int item = dialog.getWorkingEntity().id;
    ASSERT_TRUE(waitUntilLoaded());
    UserScript script;
    upload(script, folder.writeFile("blue.png", bluePng));
    EXPECT_EQ(shownColour(), BLUE);
    dialog.clearForm();

    // pictureInFile() writes pending changes first, so finding the red picture shows that the
    // unsaved upload left no deletion behind.
    EXPECT_EQ(pictureInFile(red), std::optional<std::string>(redPng));
    showItem(data.getUserItem(item));
    ASSERT_TRUE(waitUntilLoaded());
    EXPECT_EQ(shownColour(), RED);
}

TEST_F(ImageFieldCtrlTest, ARefusedSaveDeletesNothingAndTheNextSaveDeletesTheReplacedPicture)
{
    const int red = storePicture(redPng, "red.png");
    showItem(std::to_wstring(red));
    ASSERT_TRUE(waitUntilLoaded());
    UserScript script;
    choose(script, QStringLiteral("Delete picture"));
    EXPECT_EQ(shownColour(), WHITE);

    // The picture is marked as deleted in the form only. A refused save must not pass that on to
    // the engine, yet the form has to remember it for the next save.
    EXPECT_FALSE(dialog.save(zrcommon::ZRBitMask())) << "an item must be filed under a category";
    EXPECT_EQ(script.messages(), QStringList{QStringLiteral("You must assign this item to at least one category.")});
    // This check runs an update of its own, so a deletion made by the refused save would have
    // reached the file by now.
    EXPECT_EQ(pictureInFile(red), std::optional<std::string>(redPng));

    ASSERT_TRUE(dialog.save(work));
    EXPECT_EQ(savedValue(), L"");
    EXPECT_EQ(pictureInFile(red), std::nullopt);
}

TEST_F(ImageFieldCtrlTest, WhileThePictureLoadsTheFramesTurnAndTheFieldKeepsItsValue)
{
    const int red = storePicture(redPng, "red.png");
    // Closed before the item is shown; otherwise the loader could be through before the test looks
    // at the loading state.
    latch.close();
    showItem(std::to_wstring(red));
    // From here the loader stands still at the latch, so the field stays in its loading state for
    // as long as the test needs.
    ASSERT_TRUE(latch.waitUntilHeld());
    EXPECT_TRUE(photo().isLoading());

    // Four frames take turns, then the first comes back.
    std::vector<QImage> frames{grabBox(QStringLiteral("picture_loading_0"))};
    const auto seen = [&frames](const QImage& image) {
        return std::find(frames.begin(), frames.end(), image) != frames.end();
    };
    while (frames.size() < 4) {
        QImage next;
        // The assignment inside the condition keeps the image that ended the wait, so the one
        // stored is the very one found to be new.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !seen(next = box()->grab().toImage()); }, 5000));
        frames.push_back(next);
        // The image has already been added, so size - 1 is its index: the grabs are numbered 1 to
        // 3 after the first one's 0.
        fwktest::saveGrab(next, QStringLiteral("picture_loading_%1").arg(frames.size() - 1));
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return box()->grab().toImage() == frames[0]; }, 5000));
    // Twenty looks at least 5 ms apart: each must show one of the four known frames.
    for (int i = 0; i < 20; ++i) {
        QTest::qWait(5);
        EXPECT_TRUE(seen(box()->grab().toImage())) << "no fifth picture";
    }
    EXPECT_EQ(frames[0].pixelColor(box()->pictureRect().topLeft() + QPoint(1, 1)), WHITE);

    EXPECT_FALSE(dialog.isModified(work));
    // Saving in the middle of a load must not take the picture that has not arrived yet for a
    // missing one, so the id has to stay.
    ASSERT_TRUE(dialog.save(work));
    EXPECT_EQ(savedValue(), std::to_wstring(red));

    latch.open();
    ASSERT_TRUE(waitUntilLoaded());
    EXPECT_EQ(shownColour(), RED);
    EXPECT_FALSE(dialog.isModified(work));
}

// The upload ends the loading display although the loader is still held. Its late result must
// neither replace the blue picture nor keep the red one from being deleted by the save.
TEST_F(ImageFieldCtrlTest, APictureUploadedWhileTheStoredOneLoadsIsKeptAndReplacesIt)
{
    const int red = storePicture(redPng, "red.png");
    latch.close();
    showItem(std::to_wstring(red));
    ASSERT_TRUE(latch.waitUntilHeld());
    UserScript script;
    upload(script, folder.writeFile("blue.png", bluePng));
    EXPECT_EQ(shownColour(), BLUE);

    // The stored picture arrives late and is discarded.
    latch.open();
    // A fixed wait, because a discarded picture leaves no sign to wait for; it runs the event loop
    // so that a late result could be delivered.
    QTest::qWait(300);
    EXPECT_EQ(shownColour(), BLUE);

    ASSERT_TRUE(dialog.save(work));
    EXPECT_EQ(pictureInFile(std::stoi(savedValue())), std::optional<std::string>(bluePng));
    EXPECT_EQ(pictureInFile(red), std::nullopt);
}

TEST_F(ImageFieldCtrlTest, ClosedWhileLoadingTheBoxGoesAtOnceAndTheLoaderEndsInThePool)
{
    const int red = storePicture(redPng, "red.png");
    latch.close();
    showItem(std::to_wstring(red));
    ASSERT_TRUE(latch.waitUntilHeld());
    // The loader is still held here, so this returns only if closing the form does not wait for
    // it.
    dialog.clearForm();
    EXPECT_EQ(box(), nullptr);

    latch.open();
    // The latch is opened first, since a held loader could never end. Afterwards the pool must
    // have nothing left under the picture's id.
    pool.cleanup(true);
    EXPECT_EQ(pool.take(L"ZRThread", red), nullptr);
    EXPECT_EQ(pictureInFile(red), std::optional<std::string>(redPng));
}

TEST_F(ImageFieldCtrlTest, AFileDroppedOnTheBoxAndANameTypedWithoutExtensionAreUploaded)
{
    showItem(L"");
    const std::wstring blue = folder.writeFile("blue.png", bluePng);
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(QString::fromStdWString(blue))});
    // The events go to the box itself and not to the form's viewport, which also takes dropped
    // files.
    QDragEnterEvent enter(box()->rect().center(), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(box(), &enter);
    ASSERT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(box()->rect().center()), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(box(), &drop);
    EXPECT_EQ(shownColour(), BLUE);
    // Photo and Title are the two; a file taken as an attachment would have added a third control.
    EXPECT_EQ(dialog.getFieldControls().size(), 2u) << "the form window did not take the file as an attachment";

    UserScript script;
    folder.writeFile("green.jpg", pictureBytes(GREEN, "JPG"));
    // Only "green" is typed while the folder holds green.jpg, so the upload has to find the
    // extension itself.
    upload(script, folder.wide("green"));
    EXPECT_EQ(script.messages(), QStringList());
    const QColor shown = shownColour();
    // JPEG does not keep colours exactly, so the green is checked by ranges instead of equality.
    EXPECT_LT(shown.red(), 40);
    EXPECT_GT(shown.green(), 200);
    EXPECT_LT(shown.blue(), 40);
}

// What a drag out of the box offered: the local files of its file list.
QStringList draggedFiles(QWidget& source)
{
    // Reads the QDrag objects that are still children of the source after the drag. An earlier
    // drag's object would be counted too, so callers must let old ones be deleted first.
    QStringList files;
    for (const QDrag* drag : source.findChildren<QDrag*>())
        for (const QUrl& url : drag->mimeData()->urls())
            files.append(url.toLocalFile());
    return files;
}

TEST_F(ImageFieldCtrlTest, ThePictureIsDraggedOutAsAPrivateCopyNamedAfterTheTimeThatGoesWithTheDrag)
{
    const int red = storePicture(redPng, "red.png");
    showItem(std::to_wstring(red));
    ASSERT_TRUE(waitUntilLoaded());
    const QString privateFolder = QString::fromStdWString(zrcommon::ZRAppUtils::getTempDirectory());
    ASSERT_FALSE(privateFolder.isEmpty());
    // The copy is gone by the time mouseMove() returns, so its content has to be recorded when the
    // drag starts.
    const fwktest::DragStartWatch watch(*box(), privateFolder.toStdString());

    QTest::mouseClick(box(), Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_EQ(draggedFiles(*box()), QStringList()) << "a click drags nothing";

    // Forty pixels sideways and forty down: movement along either axis alone must start the drag.
    for (const QPoint to : {QPoint(60, 20), QPoint(20, 60)}) {
        // Deletes the QDrag of the round before; otherwise draggedFiles() would return two files
        // in the second round.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QTest::mousePress(box(), Qt::LeftButton, {}, QPoint(20, 20));
        QTest::mouseMove(box(), to);
        const QStringList offered = draggedFiles(*box());
        ASSERT_EQ(offered.size(), 1);
        // The word image, fourteen digits and, if that name was taken, a number in brackets.
        const QRegularExpression name(QStringLiteral("^image\\d{14}(\\(\\d+\\))?\\.PNG$"));
        EXPECT_TRUE(name.match(QFileInfo(offered[0]).fileName()).hasMatch()) << offered[0].toStdString();
        EXPECT_EQ(QFileInfo(offered[0]).absolutePath(), privateFolder);
        const auto copy = watch.filesAtStart().find(offered[0].toStdString());
        ASSERT_NE(copy, watch.filesAtStart().end()) << "written before the drag began";
        EXPECT_EQ(copy->second, redPng);
        EXPECT_FALSE(QFileInfo::exists(offered[0])) << "gone once the drag has ended";
        QTest::mouseRelease(box(), Qt::LeftButton, {}, to);
    }
}

TEST_F(ImageFieldCtrlTest, ACopyWhoseNameIsTakenGetsANumberAndABoxWithoutPictureDragsNothing)
{
    const int red = storePicture(redPng, "red.png");
    showItem(std::to_wstring(red));
    ASSERT_TRUE(waitUntilLoaded());
    // Two copies in one second: the second name has a number. Tried again when the second has turned.
    const QRegularExpression numbered(QStringLiteral("^(.*/image\\d{14})(\\(\\d+\\))?\\.PNG$"));
    QString first, second;
    for (int attempt = 0; attempt < 3; ++attempt) {
        first = QString::fromStdWString(photo().saveToTempFolder());
        second = QString::fromStdWString(photo().saveToTempFolder());
        // The first capture is the folder and the digits without the number, so equal captures
        // mean that both copies fell into the same second. Two names that do not match at all
        // would be equal too, which the assertion after the loop catches.
        if (numbered.match(first).captured(1) == numbered.match(second).captured(1))
            break;
    }
    ASSERT_TRUE(numbered.match(first).hasMatch()) << first.toStdString();
    EXPECT_EQ(numbered.match(second).captured(1), numbered.match(first).captured(1));
    EXPECT_FALSE(numbered.match(second).captured(2).isEmpty()) << second.toStdString();
    EXPECT_NE(second, first);
    EXPECT_EQ(fwktest::contentOf(first.toStdString()), redPng);
    // Both files hold the full picture, so the second copy did not overwrite the first.
    EXPECT_EQ(fwktest::contentOf(second.toStdString()), redPng);

    dialog.clearForm();
    showItem(L"");
    // The same press and move that starts a drag from a filled box must offer nothing here.
    QTest::mousePress(box(), Qt::LeftButton, {}, QPoint(20, 20));
    QTest::mouseMove(box(), QPoint(60, 20));
    EXPECT_EQ(draggedFiles(*box()), QStringList());
    QTest::mouseRelease(box(), Qt::LeftButton, {}, QPoint(60, 20));
}

} // namespace
} // namespace formtest
