#pragma once
// The wait cursor over the whole program for as long as it lives, also when what it covers throws.
#include <QApplication>

namespace zrgui {

class ZRWaitCursor {
public:
    ZRWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~ZRWaitCursor() { QApplication::restoreOverrideCursor(); }
    ZRWaitCursor(const ZRWaitCursor&) = delete;
    ZRWaitCursor& operator=(const ZRWaitCursor&) = delete;
};

} // namespace zrgui
