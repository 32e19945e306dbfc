// The program's own pictures: every icon that a database's default set of category icons names, the item
// list's two cell icons, and the item browser's toolbar pictures, one for each button. A sheet of them is
// grabbed to look at.
#include <gtest/gtest.h>

#include <QAction>
#include <QPainter>
#include <QSignalSpy>

#include <list>

#include "common/ZRMutex.h"
#include "dataengine/ResourceItem.h"
#include "dataengine/ResourceItems.h"
#include "platform/ProfileStore.h"
#include "preview_mode/ListSearchView.h"
#include "preview_mode/UserDataList.h"
#include "tests/preview_mode/PreviewTestDatabase.h"
#include "tests/support/GuiTestApp.h"
#include "tests/support/TemporaryFolder.h"
#include "zrgui/ZRResources.h"
#include "zrgui/ZRTrueColorToolBar.h"

// At global scope, as the resource macro needs.
static void initProgramResources() { Q_INIT_RESOURCE(fwk); }

namespace {

using zrgui::ZRResources;

// Counts the pixels whose alpha is above 0. A picture that loads but is wholly transparent gives
// 0, which a null check alone would not show.
int drawnPixels(const QImage& image)
{
    int drawn = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            drawn += image.pixelColor(x, y).alpha() > 0 ? 1 : 0;
    return drawn;
}

// Gives the icon id of each system icon item in the order the resource items list them. Duplicates
// are kept, so the count the test checks is one of items, not of distinct icons.
std::vector<unsigned> defaultCategoryIcons(dataengine::Data& data)
{
    // Filled through the reference parameter below, with the data's mutex locked first because the
    // resource items belong to the shared engine object.
    std::list<dataengine::ResourceItem> items;
    ZRMutexLocker locker(data.getMutex());
    locker.lock();
    data.getSerializator().getResourceItems().getItemsOfType(dataengine::ResourceItem::TYPE_SYSTEM_ICON, items);
    std::vector<unsigned> ids;
    for (const dataengine::ResourceItem& item : items)
        ids.push_back(static_cast<unsigned>(item.getIconId()));
    return ids;
}

TEST(ProgramPictures, EveryDefaultCategoryIconAndListIconIsThere)
{
    initProgramResources();
    previewtest::installDispatcher();
    previewtest::PreviewTestDatabase db;
    std::vector<unsigned> ids = defaultCategoryIcons(db.data);
    // An ASSERT, since a different number means the default set itself has changed and the sheet
    // would no longer show what the test is about.
    ASSERT_EQ(ids.size(), 16u);
    // The picture mark of the item list.
    ids.push_back(193);

    // One cell of 36 pixels for each id: a 32 pixel picture with a margin of 2 on either side.
    // With 16 category icons and the picture mark that is 17 * 36 = 612 pixels of width.
    QImage sheet(static_cast<int>(ids.size()) * 36, 36, QImage::Format_ARGB32);
    sheet.fill(Qt::white);
    QPainter painter(&sheet);
    int x = 2;
    for (unsigned id : ids) {
        const QPixmap picture = ZRResources::loadIcon(id).pixmap(32, 32);
        // A missing icon is reported without ending the test, so one run names all the ids that
        // fail.
        EXPECT_FALSE(picture.isNull()) << "icon " << id;
        if (!picture.isNull()) {
            // The limit is 32 * 32 / 8 = 128, so at least 129 of the 1024 pixels must be drawn. A
            // blank picture or one with a few stray dots fails.
            EXPECT_GT(drawnPixels(picture.toImage()), 32 * 32 / 8) << "icon " << id << " draws";
            painter.drawPixmap(x, 2, picture);
        }
        // Moves on also after a missing picture, which leaves a gap at its place and keeps the
        // later icons at their positions.
        x += 36;
    }
    // Painting has to end before the image is handed on, since the painter works on the sheet
    // itself.
    painter.end();
    fwktest::saveGrab(sheet, QStringLiteral("category_icons"));
}

// A picture column of the item list: the picture mark where a picture is stored, an empty cell where the item
// has none (the other-value mark is empty).
TEST(ProgramPictures, APictureCellIsEmptyWithoutAStoredPicture)
{
    initProgramResources();
    previewtest::installDispatcher();
    previewtest::PreviewTestDatabase db;
    dataengine::Entity album(L"Album");
    album.addField(L"Photo", dataengine::TYPE_IMAGE, dataengine::REP_IMAGE, dataengine::STYLE_DESCRIPTION,
                   zrplatform::RECT{0, 0, 100, 100}, false);
    album.fields.at(0).setTabOrder(0);
    db.data.saveEntityDef(album);
    // The id of the item with a value in Photo. Rows are matched with it later, so the test does
    // not depend on the order in which the list sorts the two items.
    const int stored = db.addItem(album, {L"7"}, L"Home");
    db.addItem(album, {L""}, L"Home");
    db.filterBy({L"Home"});
    fwktest::TemporaryFolder folder;
    zrplatform::ProfileStore profile(folder.wide("profile"));
    QWidget window;
    window.resize(420, 120);
    auto* list = new preview_mode::UserDataList(db.data, &window);
    list->setGeometry(window.rect());
    list->setProfile(profile, L"Software\\Varnel\\Fernwick");
    db.data.addListener(list->handle(), dataengine::DATA_EVENT_PROPERTIES | dataengine::DATA_EVENT_ITEMS);
    list->create();
    window.show();
    // The spy has to exist before the sort starts, or a signal sent early would be missed and the
    // wait would run into its 5 seconds.
    QSignalSpy filled(list, &preview_mode::UserDataList::listFilled);
    list->startSortFilter(3, 0);
    ASSERT_TRUE(filled.wait(5000));
    ASSERT_EQ(list->getRowCount(), 2);
    // A selection highlight would otherwise take part in the pixels compared below.
    list->clearSelection();
    fwktest::grabWidget(window, QStringLiteral("item_list_pictures"));
    for (int row = 0; row < 2; ++row) {
        // Grabs just the first column's cell of this row, in the viewport's coordinates, which
        // visualRect also uses.
        const QImage cell = list->viewport()->grab(list->visualRect(list->getModel()->index(row, 0))).toImage();
        int marked = 0;
        // Compares the left 24 columns with the last pixel of the same line, which stands for the
        // background there. A line drawn across the whole cell therefore does not count as a mark.
        // The cell must be at least 24 pixels wide.
        for (int y = 0; y < cell.height(); ++y)
            for (int x = 0; x < 24; ++x)
                marked += cell.pixel(x, y) != cell.pixel(cell.width() - 1, y) ? 1 : 0;
        EXPECT_EQ(marked > 0, list->getItemId(row) == stored) << "row " << row;
    }
    // The list was registered by its handle, so it is taken off while the window that owns it
    // still exists.
    db.data.removeListener(list->handle());
}

TEST(ProgramPictures, EachItemBrowserButtonHasItsOwnPicture)
{
    initProgramResources();
    previewtest::installDispatcher();
    previewtest::PreviewTestDatabase db;
    previewtest::RecordingHost host;
    preview_mode::ListSearchView view(db.data, host);
    view.resize(600, 300);
    for (zrgui::ZRTrueColorToolBar* bar : {view.getListToolBar(), view.getFormToolBar()}) {
        // Begins empty for each tool bar, so pictures are compared within one bar and the two bars
        // may share some.
        std::vector<qint64> pictures;
        for (QAction* action : bar->actions()) {
            // Separators are actions too but have no picture to check.
            if (action->isSeparator())
                continue;
            EXPECT_FALSE(action->icon().isNull()) << action->text().toStdString();
            const QImage image = action->icon().pixmap(16, 16).toImage();
            for (qint64 other : pictures)
                EXPECT_NE(image.cacheKey(), other);
            pictures.push_back(image.cacheKey());
        }
    }
    // The strips must be exactly 9 * 16 = 144 and 2 * 16 = 32 pixels wide and 16 high. A picture
    // added to a strip changes its width and this check with it.
    EXPECT_EQ(ZRResources::loadBitmap(136).size(), QSize(9 * 16, 16));
    EXPECT_EQ(ZRResources::loadBitmap(144).size(), QSize(2 * 16, 16));
    fwktest::grabWidget(*view.getListToolBar(), QStringLiteral("item_list_toolbar"));
}

} // namespace
