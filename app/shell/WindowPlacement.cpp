#include "shell/WindowPlacement.h"

#include "common/ZRRegistry.h"
#include "zrgui/ZRScreenFit.h"


using zrcommon::RegKeyPath;
using zrcommon::RegValueName;

WindowPlacement::WindowPlacement(const QRect& rect)
    : left(rect.left()), top(rect.top()), width(rect.width()), height(rect.height())
{
}

WindowPlacement WindowPlacement::read(const zrplatform::ProfileStore& profile, const std::wstring& key)
{
    WindowPlacement placement;
    const RegKeyPath path(key);
    zrcommon::regReadInt(RegValueName(L"left"), placement.left, path, profile);
    zrcommon::regReadInt(RegValueName(L"top"), placement.top, path, profile);
    zrcommon::regReadInt(RegValueName(L"width"), placement.width, path, profile);
    zrcommon::regReadInt(RegValueName(L"height"), placement.height, path, profile);
    return placement;
}

void WindowPlacement::write(zrplatform::ProfileStore& profile, const std::wstring& key) const
{
    const RegKeyPath path(key);
    zrcommon::regWriteInt(RegValueName(L"left"), left, path, profile, true);
    zrcommon::regWriteInt(RegValueName(L"top"), top, path, profile, true);
    zrcommon::regWriteInt(RegValueName(L"width"), width, path, profile, true);
    zrcommon::regWriteInt(RegValueName(L"height"), height, path, profile, true);
}

QRect WindowPlacement::clampToScreens(const QRect& rect, const QList<QRect>& availableAreas)
{
    if (availableAreas.isEmpty())
        return rect;
    QRect area = availableAreas.front();
    qint64 bestOverlap = 0;
    for (const QRect& candidate : availableAreas) {
        const QRect overlap = candidate.intersected(rect);
        const qint64 size = overlap.isEmpty() ? 0 : qint64(overlap.width()) * overlap.height();
        if (size > bestOverlap) {
            bestOverlap = size;
            area = candidate;
        }
    }
    return zrgui::fitIntoArea(rect, area);
}

QRect WindowPlacement::firstRect(const QRect& availableArea)
{
    QRect rect(QPoint(0, 0), availableArea.size() * 3 / 4);
    rect.moveCenter(availableArea.center());
    return rect;
}
