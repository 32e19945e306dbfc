#include "dataview/DDFile.h"

#include "dataview/FileFieldCtrl.h"
#include "platform/WindowMessages.h"

#include <QIcon>

static void initFileIconsResource()
{
    // The resources live in a static library, whose initialiser the linker would otherwise drop.
    Q_INIT_RESOURCE(FileIcons);
}

namespace dataview {

DDFile::DDFile(FileFieldCtrl* owner, QWidget* parent)
    : DDStatic(owner, parent), m_pFileOwner(owner), m_Registration(*this)
{
    showIcon(owner->hasRecordError() ? ICON_RECORD_ERROR : ICON_NOT_LOADED);
}

QPixmap DDFile::loadIcon(int icon)
{
    initFileIconsResource();
    return QIcon(QStringLiteral(":/dataview/icon/%1.svg").arg(icon)).pixmap(ICON_SIZE, ICON_SIZE);
}

const QPixmap& loadFileIcon()
{
    // Kept for the whole run, like the process's other shared icons.
    static const QPixmap* const loading = new QPixmap(DDFile::loadIcon(DDFile::ICON_LOADING));
    return *loading;
}

void DDFile::showIcon(int icon)
{
    setPixmap(icon == ICON_LOADING ? loadFileIcon() : loadIcon(icon));
}

void DDFile::detach()
{
    m_pFileOwner = nullptr;
}

zrplatform::LRESULT DDFile::handleMessage(zrplatform::UINT message, zrplatform::WPARAM, zrplatform::LPARAM)
{
    if (message != zrplatform::WM_APP_FILE_LOADED || m_pFileOwner == nullptr)
        return 0;
    showIcon(m_pFileOwner->takeLoadedFile() ? ICON_LOADED : ICON_RECORD_ERROR);
    return 1;
}

} // namespace dataview
