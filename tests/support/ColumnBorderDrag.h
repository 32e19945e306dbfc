#pragma once
// A column border of a header dragged by hand: pressed at the column's right edge, moved by dx with the
// button held, and let go there.
#include <QApplication>
#include <QHeaderView>
#include <QMouseEvent>
#include <QTest>

namespace fwktest {

inline void dragColumnBorder(QHeaderView& header, int column, int dx)
{
    QWidget* surface = header.viewport();
    const QPoint border(header.sectionViewportPosition(column) + header.sectionSize(column) - 1, header.height() / 2);
    const QPoint to = border + QPoint(dx, 0);
    QTest::mousePress(surface, Qt::LeftButton, {}, border);
    QMouseEvent move(QEvent::MouseMove, to, surface->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(surface, &move);
    QTest::mouseRelease(surface, Qt::LeftButton, {}, to);
}

} // namespace fwktest
