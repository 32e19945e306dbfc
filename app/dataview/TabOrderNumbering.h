#pragma once
// The tab-order tool's numbering: each click gives the clicked field the next number and hands its old
// number to the field that held the new one. Pure, over the tab orders of the field controls in creation
// order.
#include <vector>

namespace dataview {

class TabOrderNumbering {
public:
    struct Control {
        int taborder = -1;
        bool tabStop = false;
    };
    struct Step {
        // The cursor after the click (unchanged when the click numbers nothing).
        int cursor = -1;
        // The control that gives its number to the clicked one; -1 when nothing is exchanged.
        int partner = -1;
    };

    // `clicked` is an index into `controls`, or -1 when the click hit no field.
    static Step click(const std::vector<Control>& controls, int clicked, int cursor);
};

} // namespace dataview
