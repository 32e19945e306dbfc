/*
 * Drives ZRPropertySheet with real tab and button clicks over pages that each edit one string.
 * Text moves in two steps that the tests observe apart: a page's save writes its edit into the
 * sheet's data, and applyChanges copies data into stored. The sheet counts as modified while the
 * two differ. A page has no edit until it has been shown, so a test must open a page before it
 * touches the edit. Pages and sheet can each be told to refuse, which shows where OK, Apply and
 * tab changes stop.
 */
#include "zrgui/ZRPage.h"
#include "zrgui/ZRPropertySheet.h"

#include "tests/support/GuiTestApp.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

using namespace zrgui;

// A sheet over one text per page; the stored state is what applyChanges last kept.
class TextSheet : public ZRPropertySheet {
public:
    // Defined further down because it creates TextPage objects, which in turn need the complete
    // sheet type.
    explicit TextSheet(int pages, int selectPage = 0);

    // Counts refused calls as well, so a test can tell "asked and refused" from "never asked". A
    // refusal leaves stored as it was.
    bool applyChanges() override
    {
        ++applyCalls;
        if (!acceptApply)
            return false;
        stored = data;
        return true;
    }
    // Compares the contents instead of keeping a flag, so an edit that is typed and then taken
    // back counts as unmodified again.
    bool isModified() override { return data != stored; }

    // The working copy, one slot per TextPage, written by the page's save.
    std::vector<QString> data;
    std::vector<QString> stored;
    bool acceptApply = true;
    int applyCalls = 0;
};

// Refuses to save while its edit holds "bad".
class TextPage : public ZRPage {
public:
    // The index counts from 0 and the title from 1: index 0 is "Page 1".
    TextPage(int index) : ZRPage(QStringLiteral("Page %1").arg(index + 1)), m_nIndex(index) {}

    void initControls() override
    {
        edit = new QLineEdit(this);
        (new QVBoxLayout(this))->addWidget(edit);
    }
    // Needs the edit that initControls makes, so that must have run first.
    void load() override { edit->setText(sheet()->data[static_cast<size_t>(m_nIndex)]); }
    // A refusal is counted but leaves the sheet's slot unchanged. The flag passed in plays no part
    // here.
    bool save(bool) override
    {
        ++saveCalls;
        if (edit->text() == QLatin1String("bad"))
            return false;
        sheet()->data[static_cast<size_t>(m_nIndex)] = edit->text();
        return true;
    }

    // Null until initControls runs, that is, until the page has first been shown.
    QLineEdit* edit = nullptr;
    int saveCalls = 0;

private:
    // The cast is unchecked and holds only while these pages are added to a TextSheet and to no
    // other sheet.
    TextSheet* sheet() const { return static_cast<TextSheet*>(getParent()); }
    int m_nIndex;
};

// A page larger than the sheet's first size; it stores nothing.
class LargePage : public ZRPage {
public:
    LargePage() : ZRPage(QStringLiteral("Large")) {}
    // The minimum of 520 x 380 exceeds the 320 x 200 that the fixture gives the sheet, so the
    // sheet has to grow.
    void initControls() override { (new QVBoxLayout(this))->addWidget(new QLineEdit(this)); setMinimumSize(520, 380); }
    void load() override {}
    bool save(bool) override { return true; }
};

// Both vectors start with the same texts, "v0", "v1" and so on, so a new sheet is unmodified. Each
// slot is filled before its page is added.
TextSheet::TextSheet(int pages, int selectPage)
    : ZRPropertySheet(QStringLiteral("Sheet"), nullptr, selectPage), data(static_cast<size_t>(pages)),
      stored(static_cast<size_t>(pages))
{
    for (int i = 0; i < pages; ++i) {
        data[static_cast<size_t>(i)] = stored[static_cast<size_t>(i)] = QStringLiteral("v%1").arg(i);
        addPage(new TextPage(i));
    }
}

class ZRPropertySheetTest : public fwktest::GuiTest {
protected:
    // Valid only for indexes that hold a TextPage; the cast does not check.
    TextPage* page(TextSheet& sheet, int i) { return static_cast<TextPage*>(sheet.getPage(i)); }
    void show(TextSheet& sheet)
    {
        sheet.resize(320, 200);
        sheet.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet));
    }
    // Goes through the tab bar as a user would, so the sheet gets its chance to refuse the change.
    void clickTab(TextSheet& sheet, int index)
    {
        QTabBar* bar = sheet.tabWidget()->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
    }
};

TEST_F(ZRPropertySheetTest, OnlyShownPagesAreMadeAndSaved)
{
    TextSheet sheet(3);
    show(sheet);
    EXPECT_TRUE(page(sheet, 0)->isCreated());
    EXPECT_FALSE(page(sheet, 1)->isCreated());
    EXPECT_TRUE(sheet.save(false));
    // At least once, not exactly once, because the sheet also writes the active page back at idle.
    EXPECT_GE(page(sheet, 0)->saveCalls, 1);
    // A save on a page that was never made would read through its null edit.
    EXPECT_EQ(page(sheet, 1)->saveCalls, 0);
    EXPECT_EQ(page(sheet, 2)->saveCalls, 0);

    clickTab(sheet, 2);
    EXPECT_EQ(sheet.getActiveIndex(), 2);
    EXPECT_TRUE(page(sheet, 2)->isCreated());
    EXPECT_EQ(page(sheet, 2)->edit->text(), QStringLiteral("v2"));
    EXPECT_FALSE(page(sheet, 1)->isCreated());
}

TEST_F(ZRPropertySheetTest, SelectedPageIsTheFirstShown)
{
    TextSheet sheet(3, 1);
    show(sheet);
    EXPECT_EQ(sheet.getActiveIndex(), 1);
    EXPECT_FALSE(page(sheet, 0)->isCreated());
    EXPECT_TRUE(page(sheet, 1)->isCreated());
}

TEST_F(ZRPropertySheetTest, OpensCentredOverItsParentAtTheSizeOfItsLargestPage)
{
    QWidget parent;
    parent.setGeometry(60, 40, 720, 540);
    parent.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent));
    // The large page opens first; the small one keeps the sheet's size.
    TextSheet sheet(1, 1);
    // Becomes page 1, the index that the constructor above already named as the first to show.
    sheet.addPage(new LargePage);
    // The flags are passed again because setParent with a parent alone would clear the window flag
    // and embed the sheet in its parent.
    sheet.setParent(&parent, sheet.windowFlags());
    show(sheet);
    EXPECT_GE(sheet.tabWidget()->currentWidget()->width(), 520);
    // Allows two pixels for the rounding of centres to whole pixels.
    EXPECT_LE((sheet.geometry().center() - parent.geometry().center()).manhattanLength(), 2);
    const QSize first = sheet.size();
    clickTab(sheet, 0);
    EXPECT_EQ(sheet.getActiveIndex(), 0);
    EXPECT_EQ(sheet.size(), first);
}

TEST_F(ZRPropertySheetTest, ApplyFollowsTheModifiedStateAtIdle)
{
    TextSheet sheet(2);
    show(sheet);
    QLineEdit* edit = page(sheet, 0)->edit;
    EXPECT_FALSE(sheet.applyButton()->isEnabled());
    QTest::keyClicks(edit, QStringLiteral("x"));
    // The button changes only once the event loop runs idle, so the test waits. Ten seconds is the
    // limit; the wait ends as soon as the condition holds.
    EXPECT_TRUE(QTest::qWaitFor([&] { return sheet.applyButton()->isEnabled(); }, 10000));
    EXPECT_EQ(sheet.data[0], QStringLiteral("v0x"));
    fwktest::grabWidget(sheet, QStringLiteral("property_sheet_modified"));

    // Takes "v0x" back to "v0", which equals the stored text again.
    QTest::keyClick(edit, Qt::Key_Backspace);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !sheet.applyButton()->isEnabled(); }, 10000));

    QTest::keyClicks(edit, QStringLiteral("y"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return sheet.applyButton()->isEnabled(); }, 10000));
    QTest::mouseClick(sheet.applyButton(), Qt::LeftButton);
    EXPECT_EQ(sheet.stored[0], QStringLiteral("v0y"));
    // No wait here: Apply updates its own button before the click returns.
    EXPECT_FALSE(sheet.applyButton()->isEnabled());
    EXPECT_TRUE(sheet.isVisible());
}

TEST_F(ZRPropertySheetTest, RefusingPageCannotBeLeftByItsTab)
{
    TextSheet sheet(2);
    show(sheet);
    page(sheet, 0)->edit->setText(QStringLiteral("bad"));
    clickTab(sheet, 1);
    EXPECT_EQ(sheet.getActiveIndex(), 0);
    // The old page is asked to save before the new one is made, so a refusal leaves page 1
    // uncreated.
    EXPECT_FALSE(page(sheet, 1)->isCreated());

    page(sheet, 0)->edit->setText(QStringLiteral("good"));
    clickTab(sheet, 1);
    EXPECT_EQ(sheet.getActiveIndex(), 1);
    EXPECT_EQ(sheet.data[0], QStringLiteral("good"));
}

TEST_F(ZRPropertySheetTest, OkAndApplyStayOnARefusingPage)
{
    // The refusing page is the active one, or one shown earlier that the user left before it refused.
    for (const bool refusingIsActive : {true, false}) {
        for (const bool viaApply : {false, true}) {
            SCOPED_TRACE(testing::Message() << refusingIsActive << viaApply);
            TextSheet sheet(2);
            show(sheet);
            // Opening page 1 after page 0 leaves both created, so either can refuse.
            clickTab(sheet, 1);
            // A real change is needed first, as a disabled Apply button would ignore the click.
            QTest::keyClicks(page(sheet, 1)->edit, QStringLiteral("z"));
            ASSERT_TRUE(QTest::qWaitFor([&] { return sheet.applyButton()->isEnabled(); }, 10000));
            if (!refusingIsActive)
                page(sheet, 0)->edit->setText(QStringLiteral("bad"));
            else
                page(sheet, 1)->edit->setText(QStringLiteral("bad"));
            QTest::mouseClick(viaApply ? sheet.applyButton() : sheet.okButton(), Qt::LeftButton);
            EXPECT_TRUE(sheet.isVisible());
            // The pages are asked before applyChanges, so one refusal keeps it from being called
            // at all.
            EXPECT_EQ(sheet.applyCalls, 0);
            // The sheet brings the refusing page to the front: from page 1 it goes back to page 0
            // when that one refuses.
            EXPECT_EQ(sheet.getActiveIndex(), refusingIsActive ? 1 : 0);
            EXPECT_EQ(sheet.stored[0], QStringLiteral("v0"));
        }
    }
}

TEST_F(ZRPropertySheetTest, OkStoresTheLastEditOrStaysWhenApplyRefuses)
{
    TextSheet sheet(2);
    show(sheet);
    clickTab(sheet, 1);
    sheet.acceptApply = false;
    // No idle moment between the typing and the click: OK itself writes the page back.
    page(sheet, 1)->edit->setText(QStringLiteral("last"));
    QTest::mouseClick(sheet.okButton(), Qt::LeftButton);
    EXPECT_TRUE(sheet.isVisible());
    EXPECT_EQ(sheet.getActiveIndex(), 1);
    // The page saved and the sheet itself refused, so applyChanges ran once and the sheet stayed
    // open on page 1.
    EXPECT_EQ(sheet.applyCalls, 1);

    sheet.acceptApply = true;
    QTest::mouseClick(sheet.okButton(), Qt::LeftButton);
    EXPECT_FALSE(sheet.isVisible());
    EXPECT_EQ(sheet.result(), QDialog::Accepted);
    EXPECT_EQ(sheet.stored[1], QStringLiteral("last"));
}

TEST_F(ZRPropertySheetTest, CancelStoresNothing)
{
    TextSheet sheet(1);
    show(sheet);
    page(sheet, 0)->edit->setText(QStringLiteral("changed"));
    // The edit differs from the stored text at this point, yet Cancel closes without calling
    // applyChanges.
    QTest::mouseClick(sheet.cancelButton(), Qt::LeftButton);
    EXPECT_EQ(sheet.result(), QDialog::Rejected);
    EXPECT_EQ(sheet.stored[0], QStringLiteral("v0"));
    EXPECT_EQ(sheet.applyCalls, 0);
}

} // namespace
