/*
 * Guards the two one-time steps of a page, building its controls and filling them, with a flag
 * each.
 */
#include "zrgui/ZRPage.h"

namespace zrgui {

ZRPage::ZRPage(const QString& caption, QWidget* parent) : QWidget(parent), m_strCaption(caption) {}

ZRPage::~ZRPage() = default;

void ZRPage::makeControls()
{
    if (m_bControlsMade)
        return;
    // Set before the virtual call, so a nested call returns at once.
    m_bControlsMade = true;
    initControls();
}

void ZRPage::create()
{
    if (m_bCreated)
        return;
    m_bCreated = true;
    makeControls();
    load();
}

} // namespace zrgui
