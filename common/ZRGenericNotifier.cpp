/*
 * Keeps listener pointers in a list without duplicates: adding searches first, and removing erases
 * the one entry found or does nothing.
 */
#include "common/ZRGenericNotifier.h"

#include <algorithm>

namespace zrcommon {

void ZRGenericNotifier::addListener(ZRGenericListener* listener)
{
    if (std::find(m_Listeners.begin(), m_Listeners.end(), listener) == m_Listeners.end())
        m_Listeners.push_back(listener);
}

void ZRGenericNotifier::removeListener(ZRGenericListener* listener)
{
    auto found = std::find(m_Listeners.begin(), m_Listeners.end(), listener);
    if (found != m_Listeners.end())
        m_Listeners.erase(found);
}

} // namespace zrcommon
