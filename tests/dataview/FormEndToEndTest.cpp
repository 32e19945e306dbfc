// A user fills in a new item in the form window on a real database file: each field through its own
// control, two files dropped onto the form, saved (refused first for want of a category), shown again,
// written to the file and opened again.
#include "tests/dataview/FormTestSupport.h"

#include "common/ZRBitMask.h"
#include "dataengine/Categories.h"
#include "dataengine/Category.h"
#include "dataengine/File2.h"
#include "dataview/DDStatic.h"
#include "dataview/FileFieldCtrl.h"
#include "tests/support/TemporaryFolder.h"
#include "zrgui/ZRDateTimeCtrl.h"
#include "zrgui/ZRDateTimeCtrlCalendar.h"
#include "zrgui/ZRRichEditCtrl.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDropEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace formtest {
namespace {

// What the user sees in the form: each field's text as its control shows it.
struct ShownValues {
    // The four text members come from getWindowText() and the fifth from a combo box, hence the
    // two string types. The defaulted comparison lets one EXPECT_EQ check the whole form at once.
    std::wstring name, notes, born, meeting;
    QString kind;
    bool operator==(const ShownValues&) const = default;
};

// The helpers act on the controls' own windows, so input takes the same path as a user's. The
// inherited engine opens the database file, and the test later opens the same file with a second
// engine.
class FormEndToEndTest : public FormTest {
protected:
    // Uses an engine of its own that is gone when the method returns, so the test's engine has to
    // get the form definition and the category from the file. runUpdate(true, path) writes, and 0
    // is its success value.
    std::wstring createDatabase()
    {
        const std::wstring path = folder.wide("Contacts.fwx");
        Data writer(true);
        Entity form = makeContactForm();
        writer.saveEntityDef(form);
        writer.getSerializator().getCategories().addRootCategory(L"Work", 0);
        EXPECT_EQ(writer.runUpdate(true, path), 0);
        return path;
    }

    // Returns 0 only when both the open and the update that follows succeed. A failed open is
    // returned at once, before the password is set or anything else is read.
    static int open(Data& database, const std::wstring& path)
    {
        const int opened = database.openDatabase(path, false);
        if (opened != 0)
            return opened;
        database.setPassword(L"");
        return database.runUpdate(false, path);
    }

    // The focus checks need an active window, so this waits for one. A failing ASSERT leaves only
    // this helper, not the test that called it.
    void host(DataDialog& dialog, QWidget& frame)
    {
        auto* layout = new QVBoxLayout(&frame);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(&dialog);
        frame.resize(520, 330);
        frame.show();
        frame.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
    }

    // New, saved and reopened items all go through these three steps in this order, so what
    // shown() reads from them can be compared.
    static void show(DataDialog& dialog, Data& database, const Entity& item)
    {
        dialog.setMode(false, &database);
        dialog.loadForm(item);
        dialog.layoutFields();
    }

    // Needs a loaded Contact form: window() yields null when the field's focus window is of
    // another type, and the result is used here without a check.
    static ShownValues shown(const DataDialog& dialog)
    {
        return ShownValues{window<zrgui::ZRRichEditCtrl>(dialog, NAME)->getWindowText(),
                           window<zrgui::ZRRichEditCtrl>(dialog, NOTES)->getWindowText(),
                           window<zrgui::ZRDateTimeCtrl>(dialog, BORN)->getWindowText(),
                           window<zrgui::ZRDateTimeCtrl>(dialog, MEETING)->getWindowText(),
                           window<QComboBox>(dialog, KIND)->currentText()};
    }

    // A press and release through the window system, so that an open popup sees them first.
    static void clickInWindow(QWidget* widget, QPoint point)
    {
        // mouseClick on a QWindow expects window coordinates, so the point is mapped from the
        // widget to its top-level window first. That window must have been shown, or it has no
        // handle yet.
        QWidget* top = widget->window();
        QTest::mouseClick(top->windowHandle(), Qt::LeftButton, {}, widget->mapTo(top, point));
    }

    // Opens the control's calendar with its tool button, finds the cell whose text is the day and
    // clicks it. The month is whichever one the calendar opens with.
    static void pickDay(zrgui::ZRDateTimeCtrl* ctrl, int day)
    {
        auto* button = ctrl->findChild<QToolButton*>();
        QTest::mouseClick(button, Qt::LeftButton);
        auto* calendar = qobject_cast<zrgui::ZRDateTimeCtrlCalendar*>(QApplication::activePopupWidget());
        ASSERT_NE(calendar, nullptr);
        auto* view = calendar->findChild<QTableView*>();
        const QAbstractItemModel* model = view->model();
        // Rows after the first hold this month's days from the 1st on.
        for (int row = 1; row < model->rowCount(); ++row)
            for (int column = 0; column < model->columnCount(); ++column) {
                const QModelIndex index = model->index(row, column);
                // The first week can start with the last days of the month before. A 30 in row 1
                // is therefore skipped and the search goes on to this month's 30, while a 3 may be
                // taken from row 1. Going row by row also finds this month's 3 before next
                // month's.
                if (model->data(index).toString() == QString::number(day) && (row > 1 || day < 8)) {
                    clickInWindow(view->viewport(), view->visualRect(index).center());
                    // Picking a day has to close the calendar; an open popup would swallow the
                    // clicks that follow.
                    ASSERT_EQ(QApplication::activePopupWidget(), nullptr);
                    return;
                }
            }
        FAIL() << "no day " << day;
    }

    // The entry is looked up by how it begins, so the list may write more after the time than the
    // caller passes.
    static void pickTime(zrgui::ZRDateTimeCtrl* ctrl, const QString& time)
    {
        auto* combo = ctrl->findChild<QComboBox*>();
        combo->showPopup();
        QAbstractItemView* list = combo->view();
        ASSERT_TRUE(QTest::qWaitFor([&] { return list->isVisible(); }, 10000));
        const int row = combo->findText(time, Qt::MatchStartsWith);
        ASSERT_GE(row, 0);
        const QModelIndex index = list->model()->index(row, 0);
        // An entry outside the visible part of the list has a rectangle outside the viewport, and
        // the click would miss it.
        list->scrollTo(index);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(index).center());
        ASSERT_TRUE(QTest::qWaitFor([&] { return !list->isVisible(); }, 10000));
    }

    // Plays both halves of a drag by sending the events straight to the viewport. The enter must
    // be accepted first, as a real drop only follows an accepted enter.
    void dropFiles(DataDialog& dialog, const QStringList& paths, QPoint point)
    {
        QMimeData mime;
        QList<QUrl> urls;
        for (const QString& path : paths)
            urls.append(QUrl::fromLocalFile(path));
        mime.setUrls(urls);
        QDragEnterEvent enter(point, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(dialog.viewport(), &enter);
        ASSERT_TRUE(enter.isAccepted());
        QDropEvent drop(QPointF(point), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(dialog.viewport(), &drop);
    }

    // Maps each file's name to its field value, the id of the stored file as text. Two files of
    // the same name would become one entry, so the test drops files with different names.
    static std::map<std::wstring, std::wstring> fileFields(const Entity& item)
    {
        std::map<std::wstring, std::wstring> named;
        for (const auto& [orderId, field] : item.userfields)
            named[field.name()] = field.value;
        return named;
    }

    fwktest::TemporaryFolder folder;
};

// The texts in `entered` and the ids in `files` are each taken once and then compared after
// showing the item again and after reopening the file, so a change at any stage shows up.
TEST_F(FormEndToEndTest, ANewItemIsFilledInSavedShownAgainAndOpenedAgainUnchanged)
{
    const std::wstring path = createDatabase();
    ASSERT_EQ(open(data, path), 0);
    const Entity form = data.getEntityDefByName(L"Contact");
    // newItem() copies this id into the item, so going on without a valid definition would make no
    // sense.
    ASSERT_NE(form.defid, -1);
    const zrcommon::ZRBitMask work(data.getSerializator().getCategories().getRootCategories().back().getValue().getMask());

    // The frame is declared before the dialog because host() makes it the dialog's parent.
    // Destroyed in reverse order, the dialog leaves the frame first; the other way round the frame
    // would delete an object on the stack.
    QWidget frame;
    DataDialog dialog;
    host(dialog, frame);
    show(dialog, data, newItem(data, form));
    ScriptedAnswerer answerer;

    // Each field as a user fills it.
    auto* notes = window<zrgui::ZRRichEditCtrl>(dialog, NOTES);
    // makeContactForm() gives Notes tab order 0, Name 1 and Kind 2, so each Tab below has to land
    // on the next of these.
    ASSERT_EQ(QApplication::focusWidget(), notes) << "the first stop in tab order";
    QTest::keyClicks(notes, QStringLiteral("Met at the fair"));
    QTest::keyClick(notes, Qt::Key_Return);
    QTest::keyClicks(notes, QStringLiteral("see www.example.org"));
    QTest::keyClick(notes, Qt::Key_Tab);
    auto* name = window<zrgui::ZRRichEditCtrl>(dialog, NAME);
    ASSERT_EQ(QApplication::focusWidget(), name);
    QTest::keyClicks(name, QStringLiteral("Ann Smith"));
    QTest::keyClick(name, Qt::Key_Tab);
    auto* kind = window<QComboBox>(dialog, KIND);
    ASSERT_EQ(QApplication::focusWidget(), kind);
    QTest::keyClick(kind, Qt::Key_Down);
    QTest::keyClick(kind, Qt::Key_Down);
    EXPECT_EQ(kind->currentText(), QStringLiteral("Colleague"));
    // Day 15 can only be found after the first week, while day 3 may lie in it, so the two calls
    // use both sides of pickDay()'s condition.
    pickDay(window<zrgui::ZRDateTimeCtrl>(dialog, BORN), 15);
    pickDay(window<zrgui::ZRDateTimeCtrl>(dialog, MEETING), 3);
    pickTime(window<zrgui::ZRDateTimeCtrl>(dialog, MEETING), QStringLiteral("09:30"));
    const std::wstring meeting = window<zrgui::ZRDateTimeCtrl>(dialog, MEETING)->getWindowText();
    EXPECT_NE(meeting.find(L"09:30"), std::wstring::npos) << std::string(meeting.begin(), meeting.end());

    // Two files dropped below the fields, side by side.
    const QString report = QString::fromStdWString(folder.writeFile("report.txt", "quarterly figures"));
    // The length is given explicitly: three bytes and the five characters of "-jpeg" make 8.
    const QString photo = QString::fromStdWString(folder.writeFile("photo.jpg", std::string("\xFF\xD8\xFF-jpeg", 8)));
    dropFiles(dialog, {report, photo}, QPoint(20, 200));
    // Taken before the save: the dropped files already have their ids in the working entity, and
    // the later comparisons require the same ids.
    const std::map<std::wstring, std::wstring> files = fileFields(dialog.getWorkingEntity());
    ASSERT_EQ(files.size(), 2u) << answerer.texts.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(files.count(L"report.txt"));
    EXPECT_TRUE(files.count(L"photo.jpg"));
    fwktest::grabWidget(frame, QStringLiteral("form_end_to_end_filled"));

    // Refused without a category, saved with one.
    EXPECT_FALSE(dialog.save(zrcommon::ZRBitMask()));
    // The whole list is compared, so this also proves that no message box came up while the fields
    // were filled and the files dropped.
    EXPECT_EQ(answerer.texts, QStringList{QStringLiteral("You must assign this item to at least one category.")});
    ASSERT_TRUE(dialog.save(work));
    const int id = dialog.getWorkingEntity().id;
    ASSERT_NE(id, -1);
    const ShownValues entered = shown(dialog);
    EXPECT_EQ(entered.name, L"Ann Smith");
    // The Return key pressed in Notes reads back as a carriage return and a line feed.
    EXPECT_EQ(entered.notes, L"Met at the fair\r\nsee www.example.org");

    // Cleared and shown again: the same.
    dialog.clearForm();
    show(dialog, data, data.getUserItem(id));
    EXPECT_EQ(shown(dialog), entered);
    EXPECT_EQ(fileFields(dialog.getWorkingEntity()), files);
    EXPECT_FALSE(dialog.isModified(work));

    // Written to the file and opened again: the same item, the same files.
    ASSERT_EQ(data.runUpdate(true, path), 0);
    // The form and the first engine let go of the database before a second engine opens the same
    // file.
    dialog.clearForm();
    data.closeDatabase();
    Data reopened(true);
    ASSERT_EQ(open(reopened, path), 0);
    const Entity stored = reopened.getUserItem(id);
    EXPECT_EQ(stored.cats_mask, work);
    EXPECT_EQ(fileFields(stored), files);
    File2 attached(File2::FLAG_CONTENT);
    ASSERT_TRUE(reopened.getFile(std::stoi(files.at(L"report.txt")), &attached));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(attached.getData()), attached.getSize()), "quarterly figures");
    QWidget secondFrame;
    DataDialog second;
    host(second, secondFrame);
    show(second, reopened, stored);
    EXPECT_EQ(shown(second), entered);
    EXPECT_FALSE(second.isModified(work));

    // Each file field shows its file's name and loads the bytes that were dropped.
    const std::map<std::wstring, std::string> dropped{{L"report.txt", "quarterly figures"},
                                                      {L"photo.jpg", std::string("\xFF\xD8\xFF-jpeg", 8)}};
    // The bytes need not be there when this returns, which is why the loop waits up to ten seconds
    // for each file's data.
    second.decryptFiles();
    int fileFieldsShown = 0;
    for (const FieldCtrl* control : second.getFieldControls()) {
        const auto* file = dynamic_cast<const dataview::FileFieldCtrl*>(control);
        if (file == nullptr)
            continue;
        // Counted because the loop skips other controls and would pass without checking anything
        // if no file field were shown.
        ++fileFieldsShown;
        const std::wstring& name = file->getField().name();
        EXPECT_EQ(file->getCaptionWindow()->text(), QString::fromStdWString(name));
        ASSERT_TRUE(QTest::qWaitFor([&] { return file->getFile()->getData() != nullptr; }, 10000));
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(file->getFile()->getData()),
                              std::size_t(file->getFile()->getSize())),
                  dropped.at(name));
    }
    EXPECT_EQ(fileFieldsShown, 2);
    fwktest::grabWidget(secondFrame, QStringLiteral("form_end_to_end_reopened"));
}

} // namespace
} // namespace formtest
