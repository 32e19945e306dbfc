/*
 * Fills and clears the cached text and date; separate flag bits mark them valid, so even an empty
 * text counts as cached.
 */
#include "dataengine/ValueCache.h"

namespace dataengine {

void ValueCache::reset()
{
    flags = 0;
    m_sText.clear();
    m_dNumber = 0.0;
    m_nNumber = 0;
    m_Date = SYSTEMTIME();
}

void ValueCache::setText(const std::wstring& text)
{
    m_sText = text;
    flags |= TEXT_VALID;
}

void ValueCache::setDate(const SYSTEMTIME& date)
{
    m_Date = date;
    flags |= DATE_VALID;
}

} // namespace dataengine
