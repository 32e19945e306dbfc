/*
 * Hand-made drag and drop events are sent to a window with a drop target, and drags are started
 * out of another window. dragOnto sends an enter event and, only when that is accepted, a drop
 * event, so a test sees both decisions. The listener window picks the action for the offered data
 * and collects the dropped paths. The source tests check the data built for outgoing files, the
 * private format that makes the target refuse them, and the notice at the end of a drag.
 */
#include "zrgui/ZRDropSource.h"
#include "zrgui/ZRDropSourceListener.h"
#include "zrgui/ZRDropTarget.h"
#include "zrgui/ZRDropTargetListener.h"

#include "tests/support/GuiTestApp.h"

#include <QDrag>
#include <QDropEvent>
#include <QMimeData>
#include <QTest>
#include <QUrl>
#include <QWidget>

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace zrgui;

// A window that takes copies of file lists and keeps what was dropped.
class FileDropWindow : public QWidget, public ZRDropTargetListener {
public:
    // IgnoreAction is the refusal: data without URLs gets it, and the enter event is then expected
    // to stay unaccepted.
    Qt::DropAction canAcceptData(const QMimeData* data) override
    {
        return data->hasUrls() ? Qt::CopyAction : Qt::IgnoreAction;
    }
    QWidget* getTargetWindow() override { return this; }
    bool onDrop(const QMimeData* data, const QPoint& point) override
    {
        dropPoints.push_back(point);
        // The call empties the list before filling it, so dropped holds the last drop only, while
        // dropPoints grows by one entry per call.
        return ZRDropTarget::hdropToFileList(data, dropped);
    }

    std::list<std::wstring> dropped;
    std::vector<QPoint> dropPoints;
};

// Overrides nothing, so both interfaces answer with their default window getters, which create
// must refuse.
class NoWindowListener : public ZRDropTargetListener, public ZRDropSourceListener {};

class DragOutWindow : public QWidget, public ZRDropSourceListener {
public:
    QWidget* getSourceWindow() override { return this; }
    void onAfterDragAndDrop() override { ++dragsEnded; }
    int dragsEnded = 0;
};

// The caller owns the returned object; the tests put it in a unique_ptr. The order of the paths is
// kept.
QMimeData* fileList(const QStringList& paths)
{
    auto* data = new QMimeData;
    QList<QUrl> urls;
    for (const QString& path : paths)
        urls.append(QUrl::fromLocalFile(path));
    data->setUrls(urls);
    return data;
}

// Sends the window what the window system sends while data is dragged over it and dropped.
struct DragResult {
    bool entered;
    bool dropped;
};
DragResult dragOnto(QWidget& window, const QMimeData& data)
{
    const QPoint point(20, 15);
    QDragEnterEvent enter(point, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &enter);
    // A widget that refuses the enter gets no drop from Qt either, so the helper stops here and
    // reports both as false.
    if (!enter.isAccepted())
        return {false, false};
    QDropEvent drop(QPointF(point), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &drop);
    return {true, drop.isAccepted()};
}

class DragAndDrop : public fwktest::GuiTest {
protected:
    void SetUp() override
    {
        target.resize(100, 60);
        // A fatal failure here keeps the test body from running against a window that has no
        // target.
        ASSERT_TRUE(dropTarget.create(&target));
    }

    FileDropWindow target;
    // Declared after the window, so it is destroyed first, while the window it was created with
    // still exists.
    ZRDropTarget dropTarget;
};

TEST_F(DragAndDrop, TheTargetTakesLocalFilesWholeAndInOrder)
{
    // The path has 5 + 300 + 4 = 309 characters, enough to show up a short fixed buffer. No file
    // is created, because only the names travel.
    const QString longPath = QStringLiteral("/tmp/") + QString(300, QLatin1Char('n')) + QStringLiteral(".txt");
    std::unique_ptr<QMimeData> data(fileList({QStringLiteral("/tmp/b report.pdf"), longPath, QStringLiteral("/tmp/ä.txt")}));
    const DragResult result = dragOnto(target, *data);
    EXPECT_TRUE(result.entered);
    EXPECT_TRUE(result.dropped);
    const std::list<std::wstring> expected{L"/tmp/b report.pdf", longPath.toStdWString(), L"/tmp/ä.txt"};
    // List equality also compares the order. The space and the umlaut show that names come back as
    // plain text, not percent-encoded as in a URL.
    EXPECT_EQ(target.dropped, expected);
    ASSERT_EQ(target.dropPoints.size(), 1u);
    EXPECT_EQ(target.dropPoints[0], QPoint(20, 15));
}

TEST_F(DragAndDrop, TheTargetRefusesDragsThatCarryThePrivateFormat)
{
    std::unique_ptr<QMimeData> data(fileList({QStringLiteral("/tmp/a.txt")}));
    // The file list alone would be accepted, so the refusal can come only from the added format.
    data->setData(ZRDropSource::getCustomClipboardFormat(), QByteArray(1, '\0'));
    EXPECT_FALSE(dragOnto(target, *data).entered);

    // A drop that comes without a drag before it is refused all the same.
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&target, &drop);
    EXPECT_FALSE(drop.isAccepted());
    EXPECT_TRUE(target.dropped.empty());
}

TEST_F(DragAndDrop, WhatTheListenerDoesNotAcceptIsRefusedAndADestroyedTargetTakesNothing)
{
    // Text that looks like a path is still not a list of URLs, so canAcceptData answers
    // IgnoreAction.
    QMimeData text;
    text.setText(QStringLiteral("/tmp/a.txt"));
    EXPECT_FALSE(dragOnto(target, text).entered);

    // The file list sent next is one the window would take before this call. The widget must also
    // stop accepting drops in general.
    dropTarget.destroy();
    std::unique_ptr<QMimeData> files(fileList({QStringLiteral("/tmp/a.txt")}));
    EXPECT_FALSE(dragOnto(target, *files).entered);
    EXPECT_FALSE(target.acceptDrops());
}

TEST(DragAndDropCreate, NeedsAListenerWithAWindow)
{
    NoWindowListener listener;
    ZRDropTarget target;
    EXPECT_FALSE(target.create(nullptr));
    EXPECT_FALSE(target.create(&listener));
    ZRDropSource source;
    EXPECT_FALSE(source.create(nullptr));
    EXPECT_FALSE(source.create(&listener));
}

TEST(HdropToFileList, OnlyAFileListCountsAndTheListIsClearedFirst)
{
    std::list<std::wstring> files{L"/old"};
    QMimeData text;
    text.setText(QStringLiteral("file:///tmp/a.txt"));
    EXPECT_FALSE(ZRDropTarget::hdropToFileList(&text, files));
    EXPECT_TRUE(files.empty());

    // Filled again because the call before emptied it; otherwise the null case could not show that
    // it clears the list too.
    files = {L"/old"};
    EXPECT_FALSE(ZRDropTarget::hdropToFileList(nullptr, files));
    EXPECT_TRUE(files.empty());

    QMimeData mixed;
    // The web address is skipped without failing the call: one local file among the URLs is enough
    // for true.
    mixed.setUrls({QUrl(QStringLiteral("https://example.com/x")), QUrl::fromLocalFile(QStringLiteral("/tmp/a.txt"))});
    EXPECT_TRUE(ZRDropTarget::hdropToFileList(&mixed, files));
    EXPECT_EQ(files, std::list<std::wstring>{L"/tmp/a.txt"});
}

TEST_F(DragAndDrop, FilesDraggedOutOfTheProgramCannotBeDroppedBackOnIt)
{
    const std::unique_ptr<QMimeData> data(ZRDropSource::createDataSource({L"/tmp/one.txt", L"/tmp/two words.txt"}));
    EXPECT_EQ(data->urls(), (QList<QUrl>{QUrl::fromLocalFile(QStringLiteral("/tmp/one.txt")),
                                        QUrl::fromLocalFile(QStringLiteral("/tmp/two words.txt"))}));
    // The marker is a single zero byte beside the URLs, and it is what makes the same program's
    // target refuse the data below.
    EXPECT_EQ(data->data(ZRDropSource::getCustomClipboardFormat()), QByteArray(1, '\0'));
    EXPECT_FALSE(dragOnto(target, *data).entered);
    EXPECT_TRUE(target.dropped.empty());
}

TEST(DragOut, TheSourceHearsTheEndOfEveryDragButAnEmptyListStartsNone)
{
    // This test has no fixture, so it asks for the application itself before it makes a widget.
    fwktest::guiTestApp();
    DragOutWindow source;
    source.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&source));
    ZRDropSource dropSource;
    ASSERT_TRUE(dropSource.create(&source));
    // Offscreen no window takes the drag: it ends at once, unaccepted, as a cancelled one does.
    dropSource.startDragging({L"/tmp/one.txt"});
    // Read straight after the call, so the notice has to arrive before startDragging returns.
    EXPECT_EQ(source.dragsEnded, 1);
    dropSource.startDragging({});
    EXPECT_EQ(source.dragsEnded, 1);
    // The drag objects do not pile up on the window.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // No event loop runs here, so without the flush above an object released by deleteLater would
    // still be a child of the window.
    EXPECT_TRUE(source.findChildren<QDrag*>().isEmpty());
}

} // namespace
