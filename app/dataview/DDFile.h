#pragma once
// The icon of a file field: what state its attachment is in (record read, loading, loaded, record error).
// A press selects the field and a right press opens its menu, as on its caption; the loader hands over the
// loaded file through this window.
#include "dataview/DDStatic.h"
#include "platform/MessageHandler.h"
#include "platform/WindowRegistration.h"

#include <QPixmap>

namespace dataview {

class FileFieldCtrl;

class DDFile : public DDStatic, public zrplatform::MessageHandler {
    Q_OBJECT
public:
    enum IconEnum { ICON_LOADED = 128, ICON_NOT_LOADED = 208, ICON_LOADING = 214, ICON_RECORD_ERROR = 215 };
    static constexpr int ICON_SIZE = 32;

    // The parent is the form window's client area.
    DDFile(FileFieldCtrl* owner, QWidget* parent);

    zrplatform::HWND handle() const { return m_Registration.handle(); }
    void showIcon(int icon);
    // The control goes before this window does: nothing reaches it from now on.
    void detach();

    // One of the icons, 32 x 32.
    static QPixmap loadIcon(int icon);

    zrplatform::LRESULT handleMessage(zrplatform::UINT message, zrplatform::WPARAM wParam,
                                      zrplatform::LPARAM lParam) override;

private:
    FileFieldCtrl* m_pFileOwner;
    zrplatform::WindowRegistration m_Registration;
};

// The loading icon, loaded once and shared by every file field.
const QPixmap& loadFileIcon();

} // namespace dataview
