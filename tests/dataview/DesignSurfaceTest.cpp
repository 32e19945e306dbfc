// The form window as the designer's surface, driven with the mouse: selecting, dragging, the rubber band,
// inserting, numbering the tab order, the context menu, property changes and undo and redo.
#include "tests/dataview/FormTestSupport.h"

#include "dataengine/FieldChange.h"
#include "dataview/DesignTools.h"
#include "dataview/FieldChangeSource.h"
#include "platform/MessageHandler.h"
#include "platform/WindowMessages.h"

#include <QFontMetrics>
#include <QMenu>
#include <QTest>
#include <QVBoxLayout>

#include <functional>

namespace formtest {
namespace {

using zrplatform::LPARAM;
using zrplatform::LRESULT;
using zrplatform::UINT;
using zrplatform::WPARAM;

// The design splitter's place: it hears the selection announcements.
class SplitterStandIn : public QWidget, public zrplatform::MessageHandler {
public:
    // Returns 1 for a message it handles and 0 for others. The sender's address comes packed in
    // wParam, so a test can check which dialog spoke, not just that one did.
    LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM) override
    {
        if (message != zrplatform::WM_APP_FIELD_SELECTION_CHANGED)
            return 0;
        ++announcements;
        announcer = reinterpret_cast<DataDialog*>(wParam);
        return 1;
    }
    int announcements = 0;
    DataDialog* announcer = nullptr;
};

// The edit view's place: it makes a tool asked for by the form window current, as the edit view does.
class EditViewStandIn : public QWidget, public zrplatform::MessageHandler {
public:
    // Created before the dialog it serves, so the `dialog` pointer stays null until the fixture
    // sets it; the handler checks for that.
    explicit EditViewStandIn(QWidget* parent) : QWidget(parent) {}
    LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM) override
    {
        if (message != zrplatform::WM_APP_SET_DESIGN_TOOL)
            return 0;
        toolRequests.push_back(static_cast<int>(wParam));
        // Calls back into the dialog while the dialog's own request is still being handled, so the
        // new tool is in force as soon as the request returns.
        if (dialog != nullptr)
            dialog->setTool(static_cast<int>(wParam));
        return 1;
    }
    DataDialog* dialog = nullptr;
    std::vector<int> toolRequests;
};

// Stands in for the property grid. The form window receives a pointer to this object and reads the
// change by reference, so it must stay alive while the message is handled.
class GridStandIn : public dataview::FieldChangeSource {
public:
    const FieldChange& getPendingFieldChange() const override { return change; }
    FieldChange change;
};

// One popup menu answered: its entries recorded, then the entry with the text chosen (none: closed).
class MenuAnswerer {
public:
    // Create it before the right click it has to answer. The tests read `entries` as soon as
    // rightClick returns and run no events themselves, so the timer must fire while the click is
    // still being handled.
    explicit MenuAnswerer(QString choice) : m_Choice(std::move(choice))
    {
        m_Timer.setInterval(10);
        // The callback holds `this`, which is sound because the timer is a member: it dies with
        // the object and its connection goes with it. QTimer cannot be copied, so neither can this
        // class.
        QObject::connect(&m_Timer, &QTimer::timeout, [this] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (menu == nullptr)
                return;
            // Stopped before the key is sent, so one object answers one menu. Another tick would
            // record the entries of a later popup into the same list.
            m_Timer.stop();
            for (QAction* action : menu->actions()) {
                if (action->isSeparator())
                    continue;
                // The suffix puts text, order and enabled state into one string list, so a single
                // comparison checks all three.
                entries.append(action->text() + (action->isEnabled() ? QString() : QStringLiteral(" (off)")));
                // Return triggers the active action, so the chosen entry has to be made active
                // before the key is sent below.
                if (action->text() == m_Choice)
                    menu->setActiveAction(action);
            }
            QTest::keyClick(menu, m_Choice.isEmpty() ? Qt::Key_Escape : Qt::Key_Return);
        });
        m_Timer.start();
    }
    QStringList entries;

private:
    QString m_Choice;
    QTimer m_Timer;
};

class DesignSurfaceTest : public FormTest {
protected:
    // Nests dialog in edit view in splitter, the chain its messages to its surroundings need.
    // Without margins the dialog gets the splitter's whole area. The inner widgets belong to their
    // Qt parents and are destroyed with the splitter.
    DesignSurfaceTest()
    {
        form = makeContactForm();
        form.defid = 4;
        auto* layout = new QVBoxLayout(&splitter);
        layout->setContentsMargins(0, 0, 0, 0);
        view = new EditViewStandIn(&splitter);
        layout->addWidget(view);
        auto* inner = new QVBoxLayout(view);
        inner->setContentsMargins(0, 0, 0, 0);
        dialog = new DataDialog(view);
        inner->addWidget(dialog);
        view->dialog = dialog;
        // The tests use fixed points such as (440, 230) as empty ground. They must lie inside this
        // size and outside the contact form's fields, so a smaller window or a larger form breaks
        // them.
        splitter.resize(480, 260);
        splitter.show();
        open(form);
    }

    // Can be called again to replace the form of the constructor. Resetting the history makes
    // `definition` its first state, so undoSteps() counts from zero and undoing ends at this form.
    void open(const Entity& definition)
    {
        data.getUndoHistory().reset(definition);
        dialog->clearForm();
        dialog->setMode(true, &data);
        dialog->loadForm(definition);
        dialog->layoutFields();
    }

    // Mouse events go to the viewport, not the dialog, and a field's getRect() is used directly as
    // viewport coordinates.
    QWidget* surface() const { return dialog->viewport(); }

    // Null when no control has this order id, which the deletion test relies on. Looked up anew on
    // each call, so no pointer is kept across a deletion or an undo.
    FieldCtrl* field(int orderId) const { return control(*dialog, orderId); }

    // A point inside the field, `dx`, `dy` from its top-left corner.
    QPoint at(int orderId, int dx = 5, int dy = 5) const
    {
        const RECT r = field(orderId)->getRect();
        return QPoint(r.left + dx, r.top + dy);
    }

    // Press and release follow each other without a wait or a move, so this selects or inserts but
    // does not drag.
    void click(const QPoint& point, Qt::KeyboardModifiers keys = {})
    {
        QTest::mouseClick(surface(), Qt::LeftButton, keys, point);
    }

    void rightClick(const QPoint& point)
    {
        QTest::mousePress(surface(), Qt::RightButton, {}, point);
        QTest::mouseRelease(surface(), Qt::RightButton, {}, point);
    }

    // Press, hold for `holdMs` with the events running, then move along the points and release at the last.
    void drag(const QPoint& from, const std::vector<QPoint>& path, int holdMs)
    {
        // With `holdMs` 0 the first move follows the press at once, which the form must not take
        // for a drag; the tests pass 150 where a drag is wanted.
        QTest::mousePress(surface(), Qt::LeftButton, {}, from);
        if (holdMs > 0) {
            QTest::qWait(holdMs);
            // The wait may end, on a busy machine, before the expired timer was delivered.
            QCoreApplication::processEvents();
        }
        for (const QPoint& point : path)
            QTest::mouseMove(surface(), point);
        QTest::mouseRelease(surface(), Qt::LeftButton, {}, path.empty() ? from : path.back());
    }

    // Keeps the selection's order, which matters: the first id is the primary field, the one the
    // arrange commands measure by.
    std::vector<int> selectedIds() const
    {
        std::vector<int> ids;
        for (const FieldCtrl* c : dialog->getSelection())
            ids.push_back(c->getField().orderid());
        return ids;
    }

    // Counts by undoing to the first state and redoing the same number of steps. It works on the
    // history alone and leaves the dialog's controls as they are.
    int undoSteps()
    {
        int steps = 0;
        UndoHistory& history = data.getUndoHistory();
        // A copy, because the history moves away from this state before the comparison below.
        const Entity current = history.current();
        while (history.canUndo()) {
            history.undo();
            ++steps;
        }
        // Redoes exactly what was undone here instead of everything possible. With three steps of
        // which a test has undone one, it counts 2 and leaves the third undone.
        for (int i = 0; i < steps; ++i)
            history.redo();
        EXPECT_EQ(history.current(), current);
        return steps;
    }

    // The definition the window shows, with the controls' fields.
    Entity shown() const
    {
        Entity out;
        dialog->getShownItem(out, zrcommon::ZRBitMask());
        return out;
    }

    Entity form;
    // Holds the widget tree by value; `view` and `dialog` are plain pointers into it and must not
    // be deleted separately.
    SplitterStandIn splitter;
    EditViewStandIn* view;
    DataDialog* dialog;
};

TEST_F(DesignSurfaceTest, ClicksSelectByTheirKeysAndEachIsAnnounced)
{
    struct Case {
        const char* what;
        std::vector<int> before;
        Qt::KeyboardModifiers keys;
        int target; // -1: a point outside every field
        std::vector<int> after;
    };
    // In none of the cases does a click on a selected field change the selection, whatever the
    // key. The drag tests need this, as they press on one of several selected fields and expect
    // all to follow.
    const Case cases[] = {
        {"plain on an unselected field", {NAME}, {}, KIND, {KIND}},
        {"Shift on an unselected field", {NAME}, Qt::ShiftModifier, KIND, {NAME, KIND}},
        {"Ctrl on an unselected field", {NAME}, Qt::ControlModifier, KIND, {NAME, KIND}},
        {"Shift on a selected field", {NAME, KIND}, Qt::ShiftModifier, NAME, {NAME, KIND}},
        {"Ctrl on a selected field", {NAME, KIND}, Qt::ControlModifier, KIND, {NAME, KIND}},
        {"plain on a selected field", {NAME, KIND}, {}, KIND, {NAME, KIND}},
        {"plain outside", {NAME, KIND}, {}, -1, {}},
        {"Shift outside", {NAME, KIND}, Qt::ShiftModifier, -1, {NAME, KIND}},
        {"Ctrl outside", {NAME}, Qt::ControlModifier, -1, {NAME}},
    };
    for (const Case& c : cases) {
        dialog->clearSelection(true);
        // Shift even for the first field, as it only ever adds. A plain click on the second field
        // would drop the first.
        for (int id : c.before)
            click(at(id), Qt::ShiftModifier);
        ASSERT_EQ(selectedIds(), c.before) << c.what;
        // Read after the preparing clicks, so that only the announcements of the click under test
        // are counted.
        const int heard = splitter.announcements;
        click(c.target < 0 ? QPoint(440, 230) : at(c.target), c.keys);
        EXPECT_EQ(selectedIds(), c.after) << c.what;
        // Outside every field the release also ends a rubber band, which is announced as well.
        EXPECT_EQ(splitter.announcements, heard + (c.target < 0 ? 2 : 1)) << c.what;
        EXPECT_EQ(splitter.announcer, dialog);
    }
    EXPECT_FALSE(data.getUndoHistory().canUndo()) << "a click is no design step";
}

TEST_F(DesignSurfaceTest, ADragMovesOrResizesAllSelectedFieldsOnlyAfterTheButtonWasHeld)
{
    // Name is clicked first and is thereby the primary field, whose handle is dragged further
    // down.
    click(at(NAME));
    click(at(KIND), Qt::ShiftModifier);
    const RECT name = field(NAME)->getRect();
    const RECT kind = field(KIND)->getRect();

    // Pressed and moved at once: nothing moves and no step is recorded.
    drag(at(NAME), {at(NAME, 20, 10), at(NAME, 35, 25)}, 0);
    EXPECT_EQ(field(NAME)->getRect(), name);
    EXPECT_EQ(field(KIND)->getRect(), kind);
    EXPECT_EQ(undoSteps(), 0);

    // Held first: both move by the same displacement, one step.
    drag(at(NAME), {at(NAME, 20, 10), at(NAME, 35, 25)}, 150);
    // Pressed at (5, 5) inside Name and released at (35, 25), which makes a displacement of (30,
    // 20). The point in between must not add to it.
    RECT movedName = name;
    RECT movedKind = kind;
    zrplatform::offsetRect(movedName, 30, 20);
    zrplatform::offsetRect(movedKind, 30, 20);
    EXPECT_EQ(field(NAME)->getRect(), movedName);
    EXPECT_EQ(field(KIND)->getRect(), movedKind);
    EXPECT_EQ(undoSteps(), 1);
    // The recorded step must hold the new position too, for the second field as well as for the
    // one under the pointer.
    EXPECT_EQ(data.getUndoHistory().current().fields.at(KIND).pos(), movedKind);

    // A drag that comes back to where it began records nothing.
    drag(at(NAME), {at(NAME, 60, 30), at(NAME)}, 150);
    // Compared with the position after the previous drag, not the original one: returning to the
    // press point cancels this drag only.
    EXPECT_EQ(field(NAME)->getRect(), movedName);
    EXPECT_EQ(undoSteps(), 1);

    // The primary field's right handle widens both fields.
    const QPoint handle(movedName.right + 8, movedName.top + (movedName.bottom - movedName.top) / 2);
    // The handle's point lies 8 pixels outside the right edge at half height, so the press does
    // not hit the field itself. Kind gets the same 15 pixels added, not Name's width.
    drag(handle, {handle + QPoint(15, 0)}, 150);
    EXPECT_EQ(field(NAME)->getRect().right, movedName.right + 15);
    EXPECT_EQ(field(NAME)->getRect().left, movedName.left);
    EXPECT_EQ(field(KIND)->getRect().right, movedKind.right + 15);
    EXPECT_EQ(undoSteps(), 2);

    // Dragged past the visible area, a field is clipped to it.
    drag(at(KIND), {at(KIND, 5 + 200, 5)}, 150);
    EXPECT_EQ(field(KIND)->getRect().right, surface()->width());
}

TEST_F(DesignSurfaceTest, TheRubberBandTakesOnlyWhollyEnclosedFieldsWhicheverWayItIsDrawn)
{
    click(at(LABEL));
    // From bottom-right to top-left across the lower fields; Name is only partly inside.
    QTest::mousePress(surface(), Qt::LeftButton, Qt::ShiftModifier, QPoint(440, 220));
    // No wait after the press: unlike moving a field, a rubber band starts at once.
    QTest::mouseMove(surface(), QPoint(300, 120));
    QTest::mouseMove(surface(), QPoint(150, 20));
    const auto bluesInColumn = [](const QImage& image, int x) {
        int blues = 0;
        for (int y = 0; y < image.height(); ++y)
            blues += image.pixelColor(x, y) == QColor(0, 0, 255) ? 1 : 0;
        return blues;
    };
    const QImage band = fwktest::grabWidget(*surface(), QStringLiteral("design_rubber_band"));
    // The band spans y 20 to 220, about 200 rows, but a dotted line colours only part of them.
    // Hence a lower bound instead of an exact count.
    EXPECT_GT(bluesInColumn(band, 150), 50) << "the dotted band's left edge";
    QTest::mouseRelease(surface(), Qt::LeftButton, Qt::ShiftModifier, QPoint(150, 20));

    // The label comes first because Shift at the press kept it. The others are collected from the
    // dialog's own list, so the test does not fix the creation order itself.
    std::vector<int> expected = {LABEL};
    for (const FieldCtrl* c : dialog->getFieldControls())
        if (c->getField().orderid() == NOTES || c->getField().orderid() == KIND || c->getField().orderid() == BORN ||
            c->getField().orderid() == MEETING)
            expected.push_back(c->getField().orderid());
    EXPECT_EQ(selectedIds(), expected) << "the label kept, the enclosed fields added in creation order";
    // The drag passed over Name, yet a press on empty ground must not move any field.
    EXPECT_EQ(field(NAME)->getRect(), form.fields.at(NAME).pos());
    const QImage after = fwktest::grabWidget(*surface(), QStringLiteral("design_band_selection"));
    EXPECT_EQ(bluesInColumn(after, 150), 0) << "the band is gone after the release";
    EXPECT_EQ(undoSteps(), 0);
}

TEST_F(DesignSurfaceTest, InsertToolsPlaceNumberedFieldsAtTheClickEachOneStep)
{
    // An empty form starts the order ids at 0. The number in a name is one higher: the first field
    // is "Editbox 1" with order id 0.
    open(Entity(L"Empty"));
    struct Case {
        int tool;
        const wchar_t* name;
        int rep;
        int type;
        int style;
        int width;
        int height;
    };
    // The label's -1 sizes are placeholders; its real size depends on the font and is measured in
    // the loop.
    const Case cases[] = {
        {dataview::EDITBOX_TOOL_ID, L"Editbox 1", REP_EDITBOX, TYPE_TEXT, STYLE_DESCRIPTION, 200, 20},
        {dataview::LABEL_TOOL_ID, L"Label 2", REP_LABEL, TYPE_TEXT, 0, -1, -1},
        {dataview::ALARM_TOOL_ID, L"Alarm 3", REP_ALARM, TYPE_ALARM, 0, 200, 80},
        {dataview::COMBOBOX_TOOL_ID, L"Combo 4", REP_COMBOBOX, TYPE_TEXT, STYLE_DESCRIPTION, 200, 20},
        {dataview::DATETIME_TOOL_ID, L"Date/time 5", REP_DATETIME, TYPE_DATETIME, STYLE_DESCRIPTION, 150, 20},
        {dataview::PICTURE_TOOL_ID, L"Image 6", REP_IMAGE, TYPE_IMAGE, STYLE_DESCRIPTION, 150, 150},
    };
    int orderId = 0;
    for (const Case& c : cases) {
        dialog->setTool(c.tool);
        // The points step by (30, 10), so some clicks land on earlier fields. The second is at
        // (40, 15), inside the edit box from (10, 5) to (210, 25), and must still insert instead
        // of selecting.
        const QPoint where(10 + 30 * orderId, 5 + 10 * orderId);
        click(where);
        // A new control is appended, so the last one is the field just inserted.
        const Field& added = dialog->getFieldControls().back()->getField();
        EXPECT_EQ(added.name(), c.name);
        EXPECT_EQ(added.orderid(), orderId);
        EXPECT_EQ(added.rep(), c.rep);
        EXPECT_EQ(added.type(), c.type);
        EXPECT_EQ(added.style(), c.style);
        int width = c.width;
        int height = c.height;
        if (c.rep == REP_LABEL) {
            // Measured with the dialog's label font on the same surface, so the expected size
            // follows the font of the machine running the test.
            const QFontMetrics metrics(dialog->getLabelsFont(), surface());
            width = metrics.horizontalAdvance(QString::fromStdWString(c.name));
            height = metrics.height();
        }
        EXPECT_EQ(added.pos(), (RECT{where.x(), where.y(), where.x() + width, where.y() + height})) << c.rep;
        ++orderId;
        EXPECT_EQ(undoSteps(), orderId);
    }
    // Tab stops are numbered on; the label has none.
    const Entity::FieldMap& fields = data.getUndoHistory().current().fields;
    // Order ids 0, 2, 3, 4 and 5 take tab orders 0 to 4, while the label at order id 1 takes none.
    // The image with order id 5 therefore ends at 4.
    EXPECT_EQ(fields.at(0).taborder(), 0);
    EXPECT_EQ(fields.at(1).taborder(), -1);
    EXPECT_EQ(fields.at(5).taborder(), 4);
}

TEST_F(DesignSurfaceTest, TabOrderClicksNumberTheFieldsInTheOrderClicked)
{
    dialog->setTool(dataview::TAB_ORDER_TOOL_ID);
    // Switching to this tool drops the selection.
    EXPECT_TRUE(dialog->getSelection().empty());
    // The form starts with Notes 0, Name 1, Kind 2, Born 3 and Meeting 4. Meeting swaps with Notes
    // (0 and 4), then Born with Name (1 and 3), which already gives the remaining three their
    // final numbers.
    const int clicks[] = {MEETING, LABEL, BORN, KIND, NAME, NOTES};
    for (int id : clicks)
        click(at(id));
    EXPECT_EQ(field(MEETING)->getField().taborder(), 0);
    EXPECT_EQ(field(BORN)->getField().taborder(), 1);
    EXPECT_EQ(field(KIND)->getField().taborder(), 2);
    EXPECT_EQ(field(NAME)->getField().taborder(), 3);
    EXPECT_EQ(field(NOTES)->getField().taborder(), 4);
    // The label was clicked second but used up no number, so Born got 1 and not 2.
    EXPECT_EQ(field(LABEL)->getField().taborder(), -1);
    // Meeting took 0 from Notes and Born 1 from Name; Kind, Name and Notes then held their numbers already.
    EXPECT_EQ(undoSteps(), 2);
    EXPECT_EQ(data.getUndoHistory().current().fields.at(MEETING).taborder(), 0);
    const QImage badges = fwktest::grabWidget(*surface(), QStringLiteral("design_tab_order_clicked"));
    // Meeting's badge, on its top edge, left of its buttons.
    bool badge = false;
    // Row 171 is one below Meeting's top edge at 170, and the columns run from its left edge 160
    // up to its right edge 400. One black pixel is enough, so the badge's exact place is left
    // open.
    for (int x = 160; x < 400; ++x)
        badge = badge || badges.pixelColor(x, 171) == QColor(Qt::black);
    EXPECT_TRUE(badge) << "Meeting's badge";
}

TEST_F(DesignSurfaceTest, TheContextMenuOffersWhatCanBeDoneAndDoesIt)
{
    Entity withDue = form;
    withDue.addField(L"Due", TYPE_DATE, REP_EDITBOX, 0, RECT{10, 200, 110, 220}, false);
    open(withDue);
    // `maxorderid` is one past the last id given out, so this is the field just added.
    const int due = withDue.maxorderid - 1;

    {
        // Braces, because parentheses around `QString()` would declare a function. Each answerer
        // has its own block, so its timer is gone before the next menu opens.
        MenuAnswerer answer{QString()};
        rightClick(QPoint(440, 230));
        EXPECT_EQ(answer.entries, QStringList({"Arrow tool (off)", "Undo (off)", "Redo (off)", "Delete (off)"}));
    }
    {
        // The field under the pointer is selected first; a date edit box offers its conversion.
        MenuAnswerer answer(QStringLiteral("Convert to Date/time field"));
        rightClick(at(due));
        EXPECT_EQ(answer.entries,
                  QStringList({"Arrow tool (off)", "Undo (off)", "Redo (off)", "Delete", "Convert to Date/time field"}));
    }
    // The conversion changes the representation only; the field still holds a date.
    EXPECT_EQ(field(due)->getField().rep(), REP_DATETIME);
    EXPECT_EQ(field(due)->getField().type(), TYPE_DATE);
    EXPECT_EQ(selectedIds(), std::vector<int>{due});
    {
        MenuAnswerer answer(QStringLiteral("Delete"));
        rightClick(at(due));
        // Undo is now on because the conversion was a step, and the conversion entry is gone
        // because the field is no longer an edit box.
        EXPECT_EQ(answer.entries, QStringList({"Arrow tool (off)", "Undo", "Redo (off)", "Delete"}));
    }
    EXPECT_EQ(field(due), nullptr);
    EXPECT_EQ(shown().fields.count(due), 0u);
    {
        MenuAnswerer answer(QStringLiteral("Undo"));
        rightClick(QPoint(440, 230));
    }
    // Asserted, as the next line uses the pointer. Only the deletion is undone, so the field
    // returns in its converted form.
    ASSERT_NE(field(due), nullptr);
    EXPECT_EQ(field(due)->getField().rep(), REP_DATETIME);
    {
        // With another tool, the arrow tool is asked of the edit view.
        dialog->setTool(dataview::LABEL_TOOL_ID);
        MenuAnswerer answer(QStringLiteral("Arrow tool"));
        rightClick(QPoint(440, 230));
        EXPECT_EQ(answer.entries.front(), QStringLiteral("Arrow tool"));
    }
    EXPECT_EQ(view->toolRequests.back(), dataview::POINTER_TOOL_ID);
    EXPECT_EQ(dialog->getTool(), dataview::POINTER_TOOL_ID);
}

TEST_F(DesignSurfaceTest, AGridChangeReachesEverySelectedFieldOnlyInTheFlaggedPropertiesItAllows)
{
    click(at(LABEL));
    click(at(NAME), Qt::ShiftModifier);
    click(at(BORN), Qt::ShiftModifier);
    GridStandIn grid;
    // Starts from all of Name's properties with no flag set. The values stay in the change, so a
    // dialog that ignored the flags would copy Name's properties onto the label and Born.
    grid.change.assignField(field(NAME)->getField());
    grid.change.clearFlags();
    grid.change.setName(L"A much longer caption");
    grid.change.nameChanged = true;
    grid.change.setType(TYPE_INTEGER);
    grid.change.typeChanged = true;
    grid.change.setStyle(STYLE_REQUIRED);
    grid.change.requiredChanged = true;
    grid.change.setAlignment(2); // not flagged
    const int heard = splitter.announcements;
    // The cast to the interface comes first, because the receiver turns the integer back into a
    // FieldChangeSource pointer; the address of the derived object need not be the same.
    EXPECT_EQ(dialog->handleMessage(zrplatform::WM_APP_FIELD_PROPERTIES_CHANGED,
                                    reinterpret_cast<WPARAM>(static_cast<dataview::FieldChangeSource*>(&grid)), 0),
              1);

    for (int id : {LABEL, NAME, BORN}) {
        const Field& f = field(id)->getField();
        EXPECT_EQ(f.name(), L"A much longer caption");
        EXPECT_TRUE(f.style() & STYLE_REQUIRED) << id;
        EXPECT_EQ(f.alignment(), form.fields.at(id).alignment()) << id;
        // Neither this nor the alignment was flagged, so each field must keep its own value.
        EXPECT_FALSE(f.value_collection() != form.fields.at(id).value_collection()) << id;
    }
    EXPECT_EQ(field(NAME)->getField().type(), TYPE_INTEGER);
    EXPECT_EQ(field(LABEL)->getField().type(), TYPE_TEXT) << "a label holds text only";
    EXPECT_EQ(field(BORN)->getField().type(), TYPE_DATE) << "a date/time field takes no integer";
    EXPECT_EQ((field(NOTES)->getField().style() & STYLE_REQUIRED), 0) << "an unselected field is untouched";

    // The renamed label fits its new text from the same corner; the others keep their rectangles.
    const QFontMetrics metrics(dialog->getLabelsFont(), surface());
    const RECT label = form.fields.at(LABEL).pos();
    EXPECT_EQ(field(LABEL)->getRect(),
              (RECT{label.left, label.top, label.left + metrics.horizontalAdvance("A much longer caption"),
                    label.top + metrics.height()}));
    EXPECT_EQ(field(NAME)->getRect(), form.fields.at(NAME).pos());
    EXPECT_EQ(selectedIds(), (std::vector<int>{LABEL, NAME, BORN}));
    // Three fields change, but there is one announcement and one undo step for the whole change.
    EXPECT_EQ(splitter.announcements, heard + 1);
    EXPECT_EQ(undoSteps(), 1);
}

TEST_F(DesignSurfaceTest, UndoAndRedoStepThroughTheDesignedStatesAndKeepTheSelection)
{
    // The index is the number of steps made: 0 loaded, 1 edit box inserted, 2 right edges aligned,
    // 3 both fields deleted. The states are read from the window, so a history step that is not
    // applied to the controls is noticed.
    std::vector<Entity> states = {shown()};
    dialog->setTool(dataview::EDITBOX_TOOL_ID);
    click(QPoint(10, 210));
    states.push_back(shown());
    dialog->setTool(dataview::POINTER_TOOL_ID);
    click(at(NAME));
    click(at(KIND), Qt::ShiftModifier);
    // Name was selected first, so Kind moves to Name's right edge.
    dialog->arrangeFields(2);
    states.push_back(shown());
    dialog->deleteSelectedFields();
    states.push_back(shown());
    // Asserted, because the loops below use the number of undos as an index into `states`.
    ASSERT_EQ(undoSteps(), 3);
    EXPECT_TRUE(dialog->isModified(zrcommon::ZRBitMask()));

    dialog->undoRedo(true);
    EXPECT_EQ(shown(), states[2]);
    // The plain click replaces whatever the undo left selected, so exactly these two are selected
    // before the next steps.
    click(at(KIND));
    click(at(NAME), Qt::ShiftModifier);
    // Goes to state 1 and then to state 0. Both fields exist in each, so the selection can survive
    // the controls being brought to another state.
    for (int i = 1; i >= 0; --i) {
        dialog->undoRedo(true);
        EXPECT_EQ(shown(), states[i]) << "after undoing to state " << i;
        EXPECT_EQ(selectedIds().size(), 2u) << "the fields selected before are selected again";
    }
    EXPECT_FALSE(dialog->isModified(zrcommon::ZRBitMask())) << "back at the loaded form";
    // Nothing left to undo: the form stays.
    dialog->undoRedo(true);
    EXPECT_EQ(shown(), states[0]);
    // The count shows that the inserted edit box is gone as well.
    EXPECT_EQ(dialog->getFieldControls().size(), form.fields.size());

    for (int i = 1; i <= 3; ++i) {
        dialog->undoRedo(false);
        EXPECT_EQ(shown(), states[i]) << "after redoing to state " << i;
    }
    // One redo more than there are steps must leave the last state in place.
    dialog->undoRedo(false);
    EXPECT_EQ(shown(), states[3]);
    EXPECT_TRUE(dialog->isModified(zrcommon::ZRBitMask())) << "a redone change is unsaved";
}

TEST_F(DesignSurfaceTest, ArrangedFieldsAreDrawnWhereTheCommandPutThem)
{
    // Notes is selected first and is the reference: it is 200 wide, from 160 to 360, so Meeting
    // shrinks from 240 to 200.
    click(at(NOTES));
    click(at(NAME), Qt::ShiftModifier);
    click(at(MEETING), Qt::ShiftModifier);
    dialog->arrangeFields(8);
    EXPECT_EQ(field(NAME)->getRect().right, 360);
    EXPECT_EQ(field(MEETING)->getRect(), (RECT{160, 170, 360, 192}));
    dialog->arrangeFields(6);
    EXPECT_EQ(undoSteps(), 2);
    const QImage image = fwktest::grabWidget(*surface(), QStringLiteral("design_arranged"));
    // Name (10-32), Notes (40-100) and Meeting: the gaps become (170 - 32 - 60) / 2 = 39 each.
    EXPECT_EQ(field(NOTES)->getRect().top, 32 + 39);
    // The sum is 170, Meeting's old top: the space divides evenly by two, so the lowest field does
    // not move.
    EXPECT_EQ(field(MEETING)->getRect().top, 32 + 39 + 60 + 39);
    // Notes now runs from 71 to 131, so y 101 is its middle, and the point is 8 pixels left of its
    // edge at 160, where the left handle is drawn. Red marks the primary field.
    EXPECT_EQ(image.pixelColor(160 - 8, 32 + 39 + 30), QColor(255, 0, 0)) << "Notes, the primary, moved down";
}

TEST_F(DesignSurfaceTest, DateAndTimeBoxesOfADateTimeMockUpMeetAtHalfWidthWithoutOverlapping)
{
    const QImage image = fwktest::grabWidget(*surface(), QStringLiteral("design_date_time_mockups"));
    // A threshold instead of an exact colour, so any clearly darker pixel counts as frame and
    // near-white background does not.
    const auto isFrame = [&image](int x, int y) { return qGray(image.pixel(x, y)) < 235; };
    struct Case {
        int orderId;
        int join; // where the time box starts; 0: a date has no time box
    };
    const Case cases[] = {{BORN, 0}, {MEETING, 160 + 240 / 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.orderId);
        const RECT r = field(c.orderId)->getRect();
        const int h = r.bottom - r.top;
        // Two rows below the top edge, clear of the name drawn across the middle.
        const int y = r.top + 2;
        std::vector<int> frames;
        // Leaves out 2 pixels at the left for the outer frame and, at the right, the button, taken
        // to be as wide as the field is high. For Meeting, 22 high, the columns are 162 to 375.
        for (int x = r.left + 2; x < r.right - h - 2; ++x)
            if (isFrame(x, y))
                frames.push_back(x);
        if (c.join == 0) {
            EXPECT_EQ(frames, std::vector<int>()) << "one box up to the calendar button";
            continue;
        }
        // The date box's right edge and the time box's left edge side by side, white on either side.
        ASSERT_FALSE(frames.empty());
        // For Meeting the two edges are columns 279 and 280. If only one dark column were found,
        // as with overlapping frames, `at(1)` would throw and fail the test.
        EXPECT_EQ(frames.front(), c.join - 1);
        EXPECT_EQ(frames.at(1), c.join);
        EXPECT_FALSE(isFrame(c.join - 2, y));
        EXPECT_FALSE(isFrame(c.join + 1, y));
    }
}

} // namespace
} // namespace formtest
