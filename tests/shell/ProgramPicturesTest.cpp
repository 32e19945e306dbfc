// The program's own pictures: every icon that a database's default set of category icons names, the item
// list's two cell icons, and the item browser's toolbar pictures, one for each button. A sheet of them is
// grabbed to look at.
#include <gtest/gtest.h>

#include <QAction>
#include <QPainter>

#include <list>

#include "common/ZRMutex.h"
#include "dataengine/ResourceItem.h"
#include "dataengine/ResourceItems.h"
#include "preview_mode/ListSearchView.h"
#include "tests/preview_mode/PreviewTestDatabase.h"
#include "tests/support/GuiTestApp.h"
#include "zrgui/ZRResources.h"
#include "zrgui/ZRTrueColorToolBar.h"

// At global scope, as the resource macro needs.
static void initProgramResources() { Q_INIT_RESOURCE(fwk); }

namespace {

using zrgui::ZRResources;

int drawnPixels(const QImage& image)
{
    int drawn = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            drawn += image.pixelColor(x, y).alpha() > 0 ? 1 : 0;
    return drawn;
}

std::vector<unsigned> defaultCategoryIcons(dataengine::Data& data)
{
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
    ASSERT_EQ(ids.size(), 16u);
    // The picture and other-value marks of the item list.
    ids.push_back(193);
    ids.push_back(194);

    QImage sheet(static_cast<int>(ids.size()) * 36, 36, QImage::Format_ARGB32);
    sheet.fill(Qt::white);
    QPainter painter(&sheet);
    int x = 2;
    for (unsigned id : ids) {
        const QPixmap picture = ZRResources::loadIcon(id).pixmap(32, 32);
        EXPECT_FALSE(picture.isNull()) << "icon " << id;
        if (!picture.isNull()) {
            EXPECT_GT(drawnPixels(picture.toImage()), 32 * 32 / 8) << "icon " << id << " draws";
            painter.drawPixmap(x, 2, picture);
        }
        x += 36;
    }
    painter.end();
    fwktest::saveGrab(sheet, QStringLiteral("category_icons"));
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
        std::vector<qint64> pictures;
        for (QAction* action : bar->actions()) {
            if (action->isSeparator())
                continue;
            EXPECT_FALSE(action->icon().isNull()) << action->text().toStdString();
            const QImage image = action->icon().pixmap(16, 16).toImage();
            for (qint64 other : pictures)
                EXPECT_NE(image.cacheKey(), other);
            pictures.push_back(image.cacheKey());
        }
    }
    EXPECT_EQ(ZRResources::loadBitmap(136).size(), QSize(9 * 16, 16));
    EXPECT_EQ(ZRResources::loadBitmap(144).size(), QSize(2 * 16, 16));
    fwktest::grabWidget(*view.getListToolBar(), QStringLiteral("item_list_toolbar"));
}

} // namespace
