/*
 * Exercises a sorted list of three people from its items to the screen and back to the stored
 * settings. The vector given to setItems is turned into cell texts by getItemCellData and ordered
 * by lessThan, while the header decides the column and direction and keeps them in a profile.
 * Settings live in a temporary folder, so a second list made by the same fixture acts as a
 * restarted program. Further cases check the model's answers to the view, the layout of text runs
 * in a cell and the links opened with Ctrl and a click.
 */
#include "zrgui/ZRChunkLayout.h"
#include "zrgui/ZRSortedListHeader.h"
#include "zrgui/ZRSortedListModel.h"
#include "zrgui/ZRSortedListTempl.h"
#include "zrgui/ZRUrlOpener.h"

#include "common/ZRRegistry.h"
#include "platform/ProfileStore.h"
#include "tests/support/ColumnBorderDrag.h"
#include "tests/support/GuiTestApp.h"
#include "tests/support/TemporaryFolder.h"

#include <QAbstractItemModelTester>
#include <QFontMetrics>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using namespace zrgui;

// The id identifies a row across sorting; the other fields are only shown and compared.
struct Person {
    uint32_t id;
    QString name;
    QString mail;
};

// Three columns: name, mail, id; the mail column also gives the text that holds links.
class PersonList : public ZRSortedListTempl<Person> {
public:
    PersonList() : ZRSortedListTempl<Person>(false) {}

    // Turns one item into the text of one column; false means that there is no such column.
    bool getItemCellData(int column, const Person& item, CellData& data) override
    {
        switch (column) {
        case 0: data.text = item.name; return true;
        case 1: data.text = item.mail; return true;
        case 2: data.text = QString::number(item.id); return true;
        default: return false;
        }
    }
    // Starts from a fresh CellData so that nothing the caller left in it survives.
    bool getCellData(int row, int column, CellData& data) override
    {
        data = CellData();
        data.text = getModel()->getCellText(row, column);
        return true;
    }
    int refreshes = 0;
    // Counts and then passes on; without the base call the rows would not be rebuilt in the new
    // order.
    void refresh() override
    {
        ++refreshes;
        ZRSortedListTempl<Person>::refresh();
    }

protected:
    // Row numbers change with each sort and this value does not, so the selection can be carried
    // over by it.
    uint32_t itemIdentifier(const Person& item) const override { return item.id; }
    // States the ascending order only. Ids are compared as numbers, so 10 comes after 9, which
    // their texts would not give.
    bool lessThan(const Person& a, const Person& b, int column) const override
    {
        return column == 2 ? a.id < b.id : column == 1 ? a.mail < b.mail : a.name < b.name;
    }
};

class RecordingOpener : public ZRUrlOpener {
public:
    int open(const QString& target) override
    {
        targets.append(target);
        return OPEN_SUCCEEDED;
    }
    QStringList targets;
};

const std::wstring APP_KEY = L"Software\\Varnel\\Fernwick";
// The last part must equal the window title set in makeList, since that is where the list keeps
// its values. The constant builds on APP_KEY and has to follow it.
const std::wstring SECTION = APP_KEY + L"\\People";

class ZRSortedListTest : public fwktest::GuiTest {
protected:
    ZRSortedListTest() : profile(folder.wide("profile")) { ZRUrlOpener::install(&opener); }
    // Takes the opener out before the member it points to is destroyed.
    ~ZRSortedListTest() override { ZRUrlOpener::install(nullptr); }

    // Each call gives a list with the same columns and the same profile but restores nothing
    // itself; a test calls the restore method it needs.
    std::unique_ptr<PersonList> makeList()
    {
        auto list = std::make_unique<PersonList>();
        list->setWindowTitle(QStringLiteral("People"));
        list->setProfile(profile, APP_KEY);
        list->insertColumn(0, QStringLiteral("Name"), 0, 100);
        list->insertColumn(1, QStringLiteral("Mail"), 0, 220);
        list->insertColumn(2, QStringLiteral("Id"), 1, 60);
        list->resize(420, 200);
        return list;
    }
    int stored(const std::wstring& name)
    {
        // No test here stores -99, so a read that leaves the variable alone shows up instead of
        // passing for a real 0.
        int value = -99;
        zrcommon::regReadInt(zrcommon::RegValueName(name), value, zrcommon::RegKeyPath(SECTION), profile);
        return value;
    }
    // Reads through the model, so the texts come in the order of the rows as shown, not in that of
    // the vector.
    static std::vector<std::string> column(PersonList& list, int column)
    {
        std::vector<std::string> texts;
        for (int row = 0; row < list.getRowCount(); ++row)
            texts.push_back(list.getModel()->getCellText(row, column).toStdString());
        return texts;
    }
    // Twenty pixels into the section keeps the click away from the border, where a press would
    // start a width drag. The narrowest column is 60 wide.
    static void clickHeader(PersonList& list, int column)
    {
        ZRSortedListHeader* header = list.getHeader();
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(column) + 20, header->height() / 2));
    }

    // Must come before the profile, which is built from a path inside this folder.
    fwktest::TemporaryFolder folder;
    zrplatform::ProfileStore profile;
    RecordingOpener opener;
    // The ids 3, 1, 2 are in neither rising nor falling order, so both directions of a sort can be
    // told from the unsorted state.
    const std::vector<Person> people{{3, "Carol", "carol@example.org"},
                                     {1, "Alice", "see www.example.com"},
                                     {2, "Bob", "mail bob@example.net now"}};
};

TEST_F(ZRSortedListTest, HeaderClicksFlipOrKeepTheOrderAndStoreIt)
{
    auto list = makeList();
    // Nothing is stored yet, so this leaves the list without a sort column.
    list->restoreSortInfo();
    list->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(list.get()));
    list->setItems(people);
    EXPECT_EQ(column(*list, 0), (std::vector<std::string>{"Carol", "Alice", "Bob"})) << "no sort column: vector order";

    clickHeader(*list, 0);
    EXPECT_EQ(list->getHeader()->getSortColumn(), 0);
    EXPECT_EQ(column(*list, 0), (std::vector<std::string>{"Carol", "Bob", "Alice"}))
        << "nothing stored: the order is descending";
    EXPECT_EQ(stored(L"SortCol"), 0);
    EXPECT_EQ(stored(L"SortOrder"), 0);

    // A second click on the same column flips the direction, stored as 1 for ascending and 0 for
    // descending.
    clickHeader(*list, 0);
    EXPECT_EQ(column(*list, 0), (std::vector<std::string>{"Alice", "Bob", "Carol"}));
    EXPECT_EQ(stored(L"SortOrder"), 1);

    clickHeader(*list, 2);
    EXPECT_EQ(column(*list, 2), (std::vector<std::string>{"1", "2", "3"})) << "another column keeps the order";
    EXPECT_EQ(stored(L"SortCol"), 2);
    EXPECT_EQ(stored(L"SortOrder"), 1);
    EXPECT_EQ(list->getHeader()->sortIndicatorSection(), 2);
    EXPECT_EQ(list->getHeader()->sortIndicatorOrder(), Qt::AscendingOrder);
    // One refresh for each of the three clicks; setItems adds none to this count.
    EXPECT_EQ(list->refreshes, 3);
}

TEST_F(ZRSortedListTest, RestoredSortColumnMustExist)
{
    struct Case {
        int column;
        int order;
        int expectedColumn;
    };
    // The list has columns 0 to 2, so 3 is the first number past the end. Values outside the range
    // give -1, no sort column, and hide the indicator.
    for (const Case& c : {Case{5, 1, -1}, Case{3, 1, -1}, Case{-4, 0, -1}, Case{1, 1, 1}}) {
        zrcommon::regWriteInt(zrcommon::RegValueName(L"SortCol"), c.column, zrcommon::RegKeyPath(SECTION), profile,
                              true);
        zrcommon::regWriteInt(zrcommon::RegValueName(L"SortOrder"), c.order, zrcommon::RegKeyPath(SECTION), profile,
                              true);
        // Made after the values are written, as a program would find them at its start.
        auto list = makeList();
        list->restoreSortInfo();
        EXPECT_EQ(list->getHeader()->getSortColumn(), c.expectedColumn) << c.column;
        EXPECT_EQ(list->getHeader()->isSortIndicatorShown(), c.expectedColumn >= 0);
    }
}

TEST_F(ZRSortedListTest, DraggedWidthsComeBackAfterARestart)
{
    {
        // This list is gone at the end of the block, so the later one can know the widths only
        // from the profile.
        auto list = makeList();
        list->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(list.get()));
        // Drag the right border of column 0 from 100 to 140 pixels.
        fwktest::dragColumnBorder(*list->getHeader(), 0, 40);
        EXPECT_EQ(list->getColumnWidth(0), 140);
        EXPECT_EQ(stored(L"Column 0"), 140);
        // Dragging one border stores the widths of all columns, not just the one that changed.
        EXPECT_EQ(stored(L"Column 1"), 220);
        EXPECT_EQ(stored(L"Column 2"), 60);
    }
    zrcommon::regWriteInt(zrcommon::RegValueName(L"Column 2"), 0, zrcommon::RegKeyPath(SECTION), profile, true);
    auto list = makeList();
    // Set to 75 rather than left at makeList's 60, to show that the width at the moment of
    // restoring is what stays.
    list->setColumnWidth(2, 75);
    list->restoreStoredColumnWidths();
    EXPECT_EQ(list->getColumnWidth(0), 140);
    EXPECT_EQ(list->getColumnWidth(1), 220);
    EXPECT_EQ(list->getColumnWidth(2), 75) << "a zero width keeps the list's own";
}

TEST_F(ZRSortedListTest, FillListKeepsTheSelectedIdentifiersElseSelectsTheTop)
{
    auto list = makeList();
    list->setItems(people);
    EXPECT_EQ(list->getSelectedRows(), std::vector<int>{0}) << "nothing selected before: the top row";
    // Undoes the automatic choice of the top row, which would otherwise hide what the next lines
    // select.
    list->clearSelection();
    list->selectRow(2, false); // Bob
    list->selectRow(0, false); // Carol
    // Sets column and direction without a click, so nothing is reordered until refresh is called.
    list->getHeader()->SetSortImage(0, 1);
    list->refresh();
    EXPECT_EQ(column(*list, 0), (std::vector<std::string>{"Alice", "Bob", "Carol"}));
    // Rows 2 and 0 were selected by hand; after sorting, the same two people sit in rows 1 and 2.
    EXPECT_EQ(list->getSelectedRows(), (std::vector<int>{1, 2}));
    EXPECT_EQ(list->getItemIdentifier(1), 2u);
}

// The model answers the view's questions itself: Qt's model checker finds it consistent, every cell may be
// dragged and has no children, and nothing outside the rows and columns is an index.
TEST_F(ZRSortedListTest, ModelCellsAreDraggableLeavesAndNothingElseIsAnIndex)
{
    auto list = makeList();
    list->setItems(people);
    ZRSortedListModel& model = *list->getModel();
    // Stays attached to the model, so emptying the list below is checked too. In this mode an
    // inconsistency aborts the run.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    const QModelIndex cell = model.index(2, 1);
    ASSERT_TRUE(cell.isValid());
    EXPECT_EQ(cell.data().toString(), QStringLiteral("mail bob@example.net now"));
    EXPECT_EQ(model.flags(cell),
              Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemNeverHasChildren | Qt::ItemIsDragEnabled);
    EXPECT_EQ(model.flags(QModelIndex()), Qt::NoItemFlags);
    // With three rows and three columns, 3 is the first invalid number in both directions.
    for (const auto& [row, column] : {std::pair{3, 0}, {0, 3}, {-1, 0}, {0, -1}})
        EXPECT_FALSE(model.index(row, column).isValid()) << row << ", " << column;
    EXPECT_FALSE(model.index(0, 0, cell).isValid()) << "a cell has no children";
    list->setItems({});
    EXPECT_FALSE(model.index(0, 0).isValid());
}

TEST(ZRChunkLayoutTest, LeftCentreAndRightRuns)
{
    // Font metrics need a running GUI application, and this test has no fixture to provide one.
    fwktest::guiTestApp();
    QFont font(QStringLiteral("DejaVu Sans Mono"));
    font.setPixelSize(12);
    const QFontMetrics metrics(font);
    const int ab = metrics.horizontalAdvance(QStringLiteral("ab"));
    const int cde = metrics.horizontalAdvance(QStringLiteral("cde"));
    const std::vector<CellChunk> chunks{{"ab", false}, {"cde", true}};
    const QRect rect(10, 0, 100, 16); // right edge 109
    struct Case {
        int alignment;
        int firstLeft;
    };
    // With widths of 14 and 21, for example, the run starts at 10 on the left, at 10 + 65 / 2 = 42
    // in the centre and at 110 - 35 = 75 on the right.
    for (const Case& c : {Case{0, 10}, Case{2, 10 + (100 - ab - cde) / 2}, Case{1, 110 - cde - ab}}) {
        const std::vector<QRect> rects = layoutChunks(chunks, metrics, rect, c.alignment);
        ASSERT_EQ(rects.size(), 2u);
        EXPECT_EQ(rects[0].left(), c.firstLeft) << c.alignment;
        EXPECT_EQ(rects[0].width(), ab);
        EXPECT_EQ(rects[1].left(), c.firstLeft + ab) << "the chunks follow each other";
        EXPECT_EQ(rects[1].width(), cde);
    }
    // A run wider than the cell is not centred.
    EXPECT_EQ(layoutChunks(chunks, metrics, QRect(10, 0, ab, 16), 2)[0].left(), 10);
}

TEST_F(ZRSortedListTest, CtrlClickOnAnAddressOpensMailto)
{
    auto list = makeList();
    list->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(list.get()));
    list->setItems(people);
    // setItems selected the top row; without this the check for an empty selection after the link
    // click would fail.
    list->clearSelection();
    // Row 2 is "mail bob@example.net now": find the address's place as the list lays it out.
    const QRect cell = list->visualRect(list->getModel()->index(2, 1));
    const QFontMetrics metrics(list->font());
    const int pad = list->getPad(metrics);
    // Two pads, the width of the words before the address and five pixels more put the point
    // inside its first letters.
    const int x = cell.left() + 2 * pad + metrics.horizontalAdvance(QStringLiteral("mail ")) + 5;
    const QPoint onAddress(x, cell.center().y());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier, onAddress);
    EXPECT_EQ(opener.targets, QStringList{"mailto:bob@example.net"});
    EXPECT_TRUE(list->getSelectedRows().empty()) << "a link click does not select";

    // The same point without Ctrl, so only the modifier decides between opening and selecting.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, onAddress);
    EXPECT_EQ(opener.targets.size(), 1) << "without Ctrl the click selects";
    EXPECT_EQ(list->getSelectedRows(), std::vector<int>{2});

    const QRect web = list->visualRect(list->getModel()->index(1, 1));
    const QPoint onWeb(web.left() + 2 * pad + metrics.horizontalAdvance(QStringLiteral("see ")) + 5, web.center().y());
    QTest::mouseMove(list->viewport(), onWeb);
    // QTest's mouseMove takes no modifier keys, so the move with Ctrl held is built by hand. It is
    // sent, not posted, and has been handled when the next line runs.
    QMouseEvent move(QEvent::MouseMove, onWeb, list->viewport()->mapToGlobal(onWeb), Qt::NoButton, Qt::NoButton,
                     Qt::ControlModifier);
    QApplication::sendEvent(list->viewport(), &move);
    EXPECT_TRUE(list->isLinkUnderPointer());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier, onWeb);
    // A web address reaches the opener as it is written in the cell, without a scheme added.
    EXPECT_EQ(opener.targets.last(), QStringLiteral("www.example.com"));
    fwktest::grabWidget(*list, QStringLiteral("sorted_list"));
}

} // namespace
