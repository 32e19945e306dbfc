/*
 * Works out one click of the tab-order tool without changing a control: it moves the cursor on and
 * names the control to swap numbers with, leaving the exchange to the caller.
 */
#include "dataview/TabOrderNumbering.h"

#include <algorithm>

namespace dataview {

TabOrderNumbering::Step TabOrderNumbering::click(const std::vector<Control>& controls, int clicked, int cursor)
{
    Step step{cursor, -1};
    if (clicked < 0 || clicked >= static_cast<int>(controls.size()) || !controls[clicked].tabStop)
        return step;
    const int stops = static_cast<int>(
        std::count_if(controls.begin(), controls.end(), [](const Control& c) { return c.tabStop; }));
    // The clicked control is a tab stop itself, so the divisor is at least 1. With 3 stops the
    // cursor runs -1, 0, 1, 2, 0.
    step.cursor = (cursor + 1) % stops;

    int partner = -1;
    for (int i = 0; i < static_cast<int>(controls.size()) && partner < 0; ++i)
        if (controls[i].taborder == step.cursor)
            partner = i;
    if (partner < 0) {
        // No field holds the number: the highest one gives way.
        for (int i = 0; i < static_cast<int>(controls.size()); ++i)
            if (partner < 0 || controls[i].taborder > controls[partner].taborder)
                partner = i;
    }
    if (partner != clicked)
        step.partner = partner;
    return step;
}

} // namespace dataview
