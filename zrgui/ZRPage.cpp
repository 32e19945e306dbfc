#include "zrgui/ZRPage.h"

namespace zrgui {

ZRPage::ZRPage(const QString& caption, QWidget* parent) : QWidget(parent), m_strCaption(caption) {}

ZRPage::~ZRPage() = default;

void ZRPage::create()
{
    if (m_bCreated)
        return;
    m_bCreated = true;
    initControls();
    load();
}

} // namespace zrgui
