/*
 * Brings the control's change signals together in notifyOwner, which calls the field control.
 * Edits of the date or time text get there directly, while a closed time list goes through a
 * message posted to the control's own handle and comes back in handleMessage.
 */
#include "dataview/DDDateTimeCtrl.h"

#include "dataview/FieldCtrl.h"
#include "platform/WindowMessages.h"
#include "platform/WindowMessaging.h"

namespace dataview {

DDDateTimeCtrl::DDDateTimeCtrl(FieldCtrl* owner, const std::wstring& dateMask, const std::wstring& timeMask,
                               const wchar_t& separator)
    : zrgui::ZRDateTimeCtrl(dateMask, timeMask, separator, DATE_PART | TIME_PART), m_pOwner(owner), m_Registration(*this)
{
    connect(this, &ZRDateTimeCtrl::dateEditChanged, this, &DDDateTimeCtrl::notifyOwner);
    connect(this, &ZRDateTimeCtrl::timeEditChanged, this, &DDDateTimeCtrl::notifyOwner);
    // Told after the list's own handling has ended, when the choice is the control's text.
    connect(this, &ZRDateTimeCtrl::timeListClosed, this,
            [this] { zrplatform::postMessage(handle(), zrplatform::WM_APP_DATETIME_CHANGED, 0, 0); });
}

void DDDateTimeCtrl::notifyOwner()
{
    // Tested at delivery, because detach may come between the posting of a message and its
    // arrival.
    if (m_pOwner != nullptr)
        m_pOwner->onDateTimeChanged(this);
}

zrplatform::LRESULT DDDateTimeCtrl::handleMessage(zrplatform::UINT message, zrplatform::WPARAM, zrplatform::LPARAM)
{
    // The result tells whether the message was handled: 0 for a foreign one, 1 for its own.
    if (message != zrplatform::WM_APP_DATETIME_CHANGED)
        return 0;
    notifyOwner();
    return 1;
}

} // namespace dataview
