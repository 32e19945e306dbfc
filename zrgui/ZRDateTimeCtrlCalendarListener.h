#pragma once

namespace zrgui {

// Told by a calendar popup that the user picked a day (true) or pressed a mouse button outside it (false).
// The popup never closes itself: the listener destroys it.
class ZRDateTimeCtrlCalendarListener {
public:
    virtual ~ZRDateTimeCtrlCalendarListener() = default;
    virtual void onCalendarClicked(bool picked) = 0;
};

} // namespace zrgui
