#pragma once
// The single-line edit of the date/time control and the search panel. Tab, Shift+Tab, Ctrl+Tab and Alt+Tab
// keep the default handling of a line edit: the window's focus chain moves the focus. Multi-line text that
// walks the tab order itself is the rich edit's job (see ZRTabOrder.h).
#include <QLineEdit>

namespace zrgui {

class ZREditCtrl : public QLineEdit {
    Q_OBJECT
public:
    explicit ZREditCtrl(QWidget* parent = nullptr);
    ~ZREditCtrl() override;
};

} // namespace zrgui
