#pragma once
// A date and time control that tells its field control of every change; a time chosen from the list is
// told once the list has closed.
#include "platform/MessageHandler.h"
#include "platform/WindowRegistration.h"
#include "zrgui/ZRDateTimeCtrl.h"

namespace dataview {

class FieldCtrl;

class DDDateTimeCtrl : public zrgui::ZRDateTimeCtrl, public zrplatform::MessageHandler {
    Q_OBJECT
public:
    DDDateTimeCtrl(FieldCtrl* owner, const std::wstring& dateMask, const std::wstring& timeMask,
                   const wchar_t& separator);

    zrplatform::HWND handle() const { return m_Registration.handle(); }
    // The field control's windows go: nothing reaches it any more, a change still posted included.
    void detach() { m_pOwner = nullptr; }

    zrplatform::LRESULT handleMessage(zrplatform::UINT message, zrplatform::WPARAM wParam,
                                      zrplatform::LPARAM lParam) override;

private:
    void notifyOwner();

    FieldCtrl* m_pOwner;
    zrplatform::WindowRegistration m_Registration;
};

} // namespace dataview
