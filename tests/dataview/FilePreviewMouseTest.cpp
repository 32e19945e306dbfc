// The mouse on a shown item's attached files: Ctrl held for a moment moves a file field among the other
// fields, never onto one; the rubber band selects file fields only.
#include "tests/dataview/FormTestSupport.h"

#include "dataengine/File2.h"
#include "dataview/DDFile.h"
#include "dataview/DDStatic.h"
#include "dataview/FileFieldCtrl.h"
#include "tests/support/GuiTestApp.h"
#include "tests/support/TemporaryFolder.h"

#include <QTest>
#include <QVBoxLayout>

namespace formtest {
namespace {

using dataview::FileFieldCtrl;

RECT toRect(const QRect& r)
{
    return RECT{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

RECT moved(RECT r, const QPoint& d)
{
    zrplatform::offsetRect(r, d.x(), d.y());
    return r;
}

class FilePreviewMouseTest : public FormTest {
protected:
    FilePreviewMouseTest()
    {
        form = Entity(L"Shelf");
        form.addField(L"Note", TYPE_TEXT, REP_EDITBOX, 0, RECT{200, 20, 300, 42}, false);
        form.addField(L"Shelf mark", TYPE_TEXT, REP_EDITBOX, 0, RECT{30, 250, 150, 272}, false);
        data.saveEntityDef(form);
        auto* layout = new QVBoxLayout(&host);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(&dialog);
        host.resize(520, 360);
        host.show();
        dialog.setMode(false, &data);

        UserEntity item = newItem(data, form);
        const auto attach = [this, &item](const std::wstring& name, int left) {
            File2 file(File2::FLAG_CONTENT);
            EXPECT_EQ(file.loadFromFile(folder.writeFile("source.txt", "content")), 0);
            Field field = item.addField(name, TYPE_FILE, REP_FILE, 0, RECT{left, 100, left + 128, 201}, true);
            field.value = std::to_wstring(data.storeFile(file));
            item.userfields[field.orderid()] = field;
        };
        attach(L"a rather long attachment name.txt", 20);
        attach(L"b.txt", 200);
        dialog.loadForm(item);
        dialog.layoutFields();
        for (FieldCtrl* c : dialog.getFieldControls())
            if (auto* f = dynamic_cast<FileFieldCtrl*>(c))
                files.push_back(f);
    }

    QWidget* surface() const { return dialog.viewport(); }

    // A move with the left button and Ctrl held, to a point on the form window.
    void ctrlMoveTo(const QPoint& point)
    {
        QMouseEvent move(QEvent::MouseMove, point, surface()->mapToGlobal(point), Qt::NoButton, Qt::LeftButton,
                         Qt::ControlModifier);
        QApplication::sendEvent(surface(), &move);
    }

    // Ctrl-press on the file's icon, held for `holdMs`, then Ctrl-moves by each displacement from the press.
    void ctrlDrag(FileFieldCtrl* file, const std::vector<QPoint>& displacements, int holdMs)
    {
        QWidget* icon = file->getIconWindow();
        const QPoint press = icon->geometry().center();
        QTest::mousePress(icon, Qt::LeftButton, Qt::ControlModifier, icon->rect().center());
        if (holdMs > 0) {
            QTest::qWait(holdMs);
            // The wait may end, on a busy machine, before the expired timer was delivered.
            QCoreApplication::processEvents();
        }
        for (const QPoint& d : displacements)
            ctrlMoveTo(press + d);
        QTest::mouseRelease(surface(), Qt::LeftButton, Qt::ControlModifier, press + displacements.back());
    }

    Entity form;
    fwktest::TemporaryFolder folder;
    QWidget host;
    DataDialog dialog;
    std::vector<FileFieldCtrl*> files;
};

TEST_F(FilePreviewMouseTest, CtrlMovesAFileFieldOnlyAfterTheButtonWasHeldAndNeverOntoAnotherField)
{
    ASSERT_EQ(files.size(), 2u);
    FileFieldCtrl* a = files[0];
    FileFieldCtrl* b = files[1];
    const RECT start = a->getRect();

    ctrlDrag(a, {QPoint(0, 60)}, 0);
    EXPECT_EQ(a->getRect(), start) << "moved at once: nothing moves";

    ctrlDrag(a, {QPoint(0, 60)}, 150);
    const RECT lower = moved(start, QPoint(0, 60));
    EXPECT_EQ(a->getRect(), lower);
    EXPECT_EQ(toRect(a->getIconWindow()->geometry()).top, lower.top) << "the icon went with the field";

    // Onto the other file's icon: refused, the field stays at its last place.
    const QPoint ontoB(b->getIconWindow()->geometry().left() - a->getIconWindow()->geometry().left(), -60);
    ctrlDrag(a, {ontoB}, 150);
    EXPECT_EQ(a->getRect(), lower);

    // Beside the icon, below the edit box's corner: the field's outline meets the edit box there, its icon
    // and caption do not, so the move is taken. One step further left the icon would meet it: refused.
    const RECT note = control(dialog, 0)->getRect();
    const int besideIcon = toRect(a->getIconWindow()->geometry()).left - lower.left;
    ASSERT_GE(besideIcon, 20) << "a caption this long is wider than the icon";
    const QPoint corner(note.right - besideIcon / 2 - lower.left, note.bottom - 10 - lower.top);
    ctrlDrag(a, {corner, corner - QPoint(besideIcon, 0)}, 150);
    const RECT besideNote = moved(lower, corner);
    EXPECT_EQ(a->getRect(), besideNote);
    EXPECT_FALSE(zrplatform::isRectEmpty(zrplatform::intersectRect(besideNote, note)));
    fwktest::grabWidget(host, QStringLiteral("preview_file_moved_beside_a_field"));

    // The move is the field's place: it is what the item stores.
    Entity shown;
    dialog.getShownItem(shown, zrcommon::ZRBitMask());
    EXPECT_EQ(shown.userfields.at(a->getField().orderid()).pos().left, besideNote.left);
    EXPECT_EQ(shown.userfields.at(a->getField().orderid()).pos().top, besideNote.top);
}

TEST_F(FilePreviewMouseTest, AnotherFileMayTakeTheCornerBesideAFilesIcon)
{
    FileFieldCtrl* a = files[0];
    FileFieldCtrl* b = files[1];
    const RECT aIcon = toRect(a->getIconWindow()->geometry());
    const RECT aCaption = toRect(a->getCaptionWindow()->geometry());
    const std::vector<RECT> occupied = a->getOccupiedRects();
    EXPECT_EQ(occupied, (std::vector<RECT>{aIcon, aCaption}));
    ASSERT_GE(aIcon.left - a->getRect().left, 40) << "room beside the icon for the narrow file";

    // The short file's caption ends in the corner left of the long file's icon, above its caption.
    const RECT bStart = b->getRect();
    const QPoint intoCorner(a->getRect().left - bStart.left, a->getRect().top + 10 - bStart.bottom);
    ctrlDrag(b, {intoCorner}, 150);
    EXPECT_EQ(b->getRect(), moved(bStart, intoCorner));
    EXPECT_FALSE(zrplatform::isRectEmpty(zrplatform::intersectRect(b->getRect(), a->getRect())));
}

TEST_F(FilePreviewMouseTest, TheRubberBandSelectsTheEnclosedFileFieldsOnly)
{
    // From beside the fields around the first file and the Shelf mark edit box.
    QTest::mousePress(surface(), Qt::LeftButton, {}, QPoint(5, 90));
    QTest::mouseMove(surface(), QPoint(100, 200));
    QTest::mouseMove(surface(), QPoint(180, 300));
    QTest::mouseRelease(surface(), Qt::LeftButton, {}, QPoint(180, 300));
    ASSERT_EQ(dialog.getSelection().size(), 1u);
    EXPECT_EQ(dialog.getSelection().front(), files[0]);
}

// How many pixels of the picture have that colour.
int countOf(const QImage& image, const QColor& colour)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += image.pixelColor(x, y) == colour ? 1 : 0;
    return count;
}

TEST_F(FilePreviewMouseTest, TheCaptionOfASelectedFileShowsTheSelection)
{
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    const QColor selection(10, 10, 133);
    const QColor highlightText = dialog.palette().color(QPalette::Active, QPalette::HighlightedText);
    const QColor formBackground = dialog.getFormsColor();
    QWidget* chosen = files[1]->getCaptionWindow();
    QWidget* other = files[0]->getCaptionWindow();

    QTest::mouseClick(chosen, Qt::LeftButton, {}, QPoint(3, 3));
    ASSERT_EQ(dialog.getSelection(), std::vector<FieldCtrl*>{files[1]});
    fwktest::grabWidget(dialog, QStringLiteral("file_field_selected"));
    const QImage selected = chosen->grab().toImage();
    EXPECT_GT(countOf(selected, selection), selected.width() * selected.height() / 2) << "the selection's background";
    EXPECT_GT(countOf(selected, highlightText), 0) << "the name in the selection's text colour";
    const QImage unselected = other->grab().toImage();
    EXPECT_EQ(countOf(unselected, selection), 0);
    EXPECT_GT(countOf(unselected, formBackground), unselected.width() * unselected.height() / 2);

    // A click beside the fields: nothing selected, nothing shown as selected.
    QTest::mouseClick(surface(), Qt::LeftButton, {}, QPoint(450, 320));
    ASSERT_TRUE(dialog.getSelection().empty());
    EXPECT_EQ(countOf(chosen->grab().toImage(), selection), 0);
}

} // namespace
} // namespace formtest
