#pragma once
// The caption strip above the form window: the shown form or item with its creation and modification
// times, kept current when the data engine reports changes of it or of the date-time mask.
#include "dataengine/Entity.h"
#include "platform/MessageHandler.h"
#include "platform/WindowRegistration.h"
#include "zrgui/ZRTitleBarCtrl.h"

namespace dataengine {
class Data;
}

namespace dataview {

class TitleBar : public zrgui::ZRTitleBarCtrl, public zrplatform::MessageHandler {
    Q_OBJECT
public:
    // Listens to the data engine's properties, forms and items from now until it goes.
    TitleBar(QWidget* parent, dataengine::Data& data);
    ~TitleBar() override;

    zrplatform::HWND handle() const { return m_Registration.handle(); }

    void setEntity(const dataengine::Entity& entity);

    zrplatform::LRESULT handleMessage(zrplatform::UINT message, zrplatform::WPARAM wParam,
                                      zrplatform::LPARAM lParam) override;

private:
    dataengine::Data& m_Data;
    dataengine::Entity m_Entity;
    zrplatform::WindowRegistration m_Registration;
};

} // namespace dataview
