#include "dataview/TitleBar.h"

#include "dataengine/Data.h"
#include "dataengine/OpenDatabase.h"
#include "platform/Format.h"
#include "platform/WindowMessages.h"
#include "zrgui/CellData.h"

#include <utility>

namespace dataview {

TitleBar::TitleBar(QWidget* parent, dataengine::Data& data) : zrgui::ZRTitleBarCtrl(parent), m_Data(data), m_Registration(*this)
{
    setObjectName(QStringLiteral("TitleBar"));
    m_Data.addListener(handle(), dataengine::DATA_EVENT_PROPERTIES | dataengine::DATA_EVENT_FORMS |
                                     dataengine::DATA_EVENT_ITEMS);
}

TitleBar::~TitleBar()
{
    m_Data.removeListener(handle());
}

void TitleBar::setEntity(const dataengine::Entity& entity)
{
    // Only what the caption names is kept: a copy of the fields would hold a large note once more.
    dataengine::Entity shown;
    shown.id = entity.id;
    shown.defid = entity.defid;
    // The caption is one line: a huge name was laid out whole for each paint, for seconds.
    shown.name = entity.name.substr(0, zrgui::MAX_CELL_CHARACTERS);
    shown.creationdate = entity.creationdate;
    shown.modificationdate = entity.modificationdate;
    m_Entity = std::move(shown);
    const dataengine::DatabaseScope scope(*m_Data.getConnection());
    // The dates are written again, so that a changed date-time mask shows at once.
    m_Entity.refreshCaches(false);
    const std::wstring mask = dataengine::getProperties()->getDateTimeMask();
    setText(QString::fromStdWString(zrplatform::formatString(L"%s, created: %s, last modified: %s",
                                                             m_Entity.name.c_str(),
                                                             m_Entity.getCreationDateText(mask).c_str(),
                                                             m_Entity.getModificationDateText(mask).c_str())));
}

zrplatform::LRESULT TitleBar::handleMessage(zrplatform::UINT message, zrplatform::WPARAM wParam, zrplatform::LPARAM)
{
    switch (message) {
    case zrplatform::WM_APP_ITEM_CHANGED:
        if (static_cast<int>(wParam) == m_Entity.id)
            setEntity(m_Data.getUserItem(m_Entity.id));
        return 1;
    case zrplatform::WM_APP_FORM_CHANGED:
        if (static_cast<int>(wParam) == m_Entity.defid)
            setEntity(m_Data.getEntityDef(m_Entity.defid));
        return 1;
    case zrplatform::WM_APP_PROPERTIES_CHANGED:
        setEntity(m_Entity);
        return 1;
    default:
        return 0;
    }
}

} // namespace dataview
