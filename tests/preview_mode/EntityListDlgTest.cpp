/*
 * Exercises the modal dialog that picks a form for a new item: the order of its entries, the
 * preselected one, and acceptance by Enter, double click and OK. Since exec() returns only when
 * the dialog closes, every test first hands whenModal() a callback that plays the user while the
 * dialog is up. The callback leaves what it saw in captured locals, and getChosen() is checked
 * after exec() has returned. Checking *answered as well keeps a test from passing when its
 * callback never ran.
 */
#include "preview_mode/EntityDefsListCtrl.h"
#include "preview_mode/EntityListDlg.h"

#include "tests/preview_mode/PreviewTestDatabase.h"
#include "tests/support/GuiTestApp.h"
#include "tests/support/RepeatedText.h"
#include "tests/support/WhenModal.h"
#include "zrgui/CellData.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using namespace preview_mode;
using previewtest::PreviewTestDatabase;

// The "New item" dialog over the test database's forms Contact and Note, and an Invoice made last.
class EntityListDlgTest : public fwktest::GuiTest {
protected:
    // Invoice is saved after Contact and Note but sorts between them, so an alphabetical list
    // differs from one in order of creation. The tests read invoice.defid only after this save.
    EntityListDlgTest() : db(0, 0)
    {
        invoice = dataengine::Entity(L"Invoice");
        invoice.addField(L"Number", dataengine::TYPE_INTEGER, dataengine::REP_EDITBOX, 0, zrplatform::RECT{0, 0, 100, 20},
                         false);
        db.data.saveEntityDef(invoice);
    }

    // Reads the display text of column 0 from top to bottom, so the order of the result is the
    // order on screen.
    static QStringList entries(EntityDefsListCtrl* list)
    {
        QStringList texts;
        for (int row = 0; row < list->model()->rowCount(); ++row)
            texts.append(list->model()->index(row, 0).data().toString());
        return texts;
    }
    // Gives the centre of the entry in viewport coordinates, so clicks must go to
    // list->viewport(). Without an exact match it is (-1, -1), a point outside the viewport that
    // hits no entry.
    static QPoint entryPoint(EntityDefsListCtrl* list, const QString& text)
    {
        const QModelIndexList found = list->model()->match(list->model()->index(0, 0), Qt::DisplayRole, text, 1,
                                                           Qt::MatchExactly);
        return found.isEmpty() ? QPoint(-1, -1) : list->visualRect(found.first()).center();
    }
    static void clickOk(EntityListDlg* dialog)
    {
        QTest::mouseClick(dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
    }

    PreviewTestDatabase db;
    dataengine::Entity invoice;
};

TEST_F(EntityListDlgTest, TheFormsStandAlphabeticallyWithTheGivenOneChosen)
{
    // An id of 0 matches none of the forms here, and the dialog then falls back to the first
    // entry, Contact.
    const struct {
        int preselected;
        const char* current;
    } cases[] = {{db.note.defid, "Note"}, {invoice.defid, "Invoice"}, {0, "Contact"}};
    for (const auto& c : cases) {
        EntityListDlg dialog(db.data, nullptr);
        dataengine::Entity preselected;
        // Only the id is filled in, so the dialog has to find the entry by id. The name checked
        // after exec() must therefore come from the stored form, not from this object.
        preselected.defid = c.preselected;
        dialog.setChosen(preselected);
        QStringList shown;
        QString current;
        const auto answered = fwktest::whenModal<EntityListDlg>([&](EntityListDlg* up) {
            shown = entries(up->getList());
            current = up->getList()->currentIndex().data().toString();
            fwktest::grabWidget(*up, QStringLiteral("new-item-chooser"));
            QTest::keyClick(up->getList(), Qt::Key_Return);
        });
        EXPECT_EQ(dialog.exec(), QDialog::Accepted) << c.current;
        EXPECT_TRUE(*answered);
        EXPECT_EQ(shown, (QStringList{"Contact", "Invoice", "Note"}));
        EXPECT_EQ(current, QString::fromLatin1(c.current));
        EXPECT_EQ(dialog.getChosen().name, QString::fromLatin1(c.current).toStdWString()) << "Enter takes it";
    }
}

TEST_F(EntityListDlgTest, ADoubleClickChoosesTheForm)
{
    EntityListDlg dialog(db.data, nullptr);
    const auto answered = fwktest::whenModal<EntityListDlg>([](EntityListDlg* up) {
        const QPoint point = entryPoint(up->getList(), QStringLiteral("Invoice"));
        // A double click is a click followed by the second press.
        QTest::mouseClick(up->getList()->viewport(), Qt::LeftButton, {}, point);
        QTest::mouseDClick(up->getList()->viewport(), Qt::LeftButton, {}, point);
    });
    EXPECT_EQ(dialog.exec(), QDialog::Accepted);
    EXPECT_TRUE(*answered);
    EXPECT_EQ(dialog.getChosen().defid, invoice.defid);
    // Invoice was given one field, Number; a count of 1 shows that the definition came along and
    // not just its id.
    EXPECT_EQ(dialog.getChosen().fields.size(), 1u) << "the whole form";
}

TEST_F(EntityListDlgTest, OkWithoutAChosenFormAsksForOneAndStaysOpen)
{
    EntityListDlg dialog(db.data, nullptr);
    // Filled inside the callback and read after exec(). It stays null if the callback never runs,
    // which is why the later ASSERT tests the pointer before box->shown.
    std::shared_ptr<fwktest::BoxSeen> box;
    bool stayedOpen = false;
    const auto answered = fwktest::whenModal<EntityListDlg>([&](EntityListDlg* up) {
        EntityDefsListCtrl* list = up->getList();
        // Ctrl and a click on the chosen entry take the choice away.
        const QPoint chosen = list->visualRect(list->currentIndex()).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier, chosen);
        EXPECT_EQ(list->getSelectedId(), -1);
        // The answer has to be arranged before OK is clicked: the click raises the message box and
        // returns only when that box is closed.
        box = fwktest::answerNextBox(QMessageBox::Ok);
        clickOk(up);
        // Must be read here, between the two clicks on OK, because after exec() the dialog is
        // closed in any case.
        stayedOpen = up->isVisible();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, entryPoint(list, QStringLiteral("Note")));
        clickOk(up);
    });
    EXPECT_EQ(dialog.exec(), QDialog::Accepted);
    EXPECT_TRUE(*answered);
    ASSERT_TRUE(box && box->shown);
    EXPECT_EQ(box->text, QStringLiteral("Select item you want to add!"));
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(dialog.getChosen().defid, db.note.defid);
}

// A form of a name of a million characters: its entry is handed only what a line can show, and it is chosen whole.
TEST_F(EntityListDlgTest, AHugeFormNameShowsItsFirstCharacters)
{
    const std::wstring huge = fwktest::repeatedText(L"a long form name ", 1000000);
    // Saves the existing Note under the new name, so the list still has one entry for it and
    // setChosen() can find it by its id.
    db.note.name = huge;
    db.data.saveEntityDef(db.note);
    EntityListDlg dialog(db.data, nullptr);
    dialog.setChosen(db.note);
    QString shown;
    const auto answered = fwktest::whenModal<EntityListDlg>([&](EntityListDlg* up) {
        shown = up->getList()->currentIndex().data().toString();
        QTest::keyClick(up->getList(), Qt::Key_Return);
    });
    EXPECT_EQ(dialog.exec(), QDialog::Accepted);
    EXPECT_TRUE(*answered);
    // The comparisons sit inside EXPECT_TRUE with the size as message, so a failure prints a
    // number and not a million characters.
    EXPECT_TRUE(shown == QString::fromStdWString(huge.substr(0, zrgui::MAX_CELL_CHARACTERS))) << shown.size();
    EXPECT_TRUE(dialog.getChosen().name == huge) << dialog.getChosen().name.size();
}

} // namespace
