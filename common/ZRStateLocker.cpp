/*
 * Remembers the masked bits before changing them and restores only those, so other flags changed
 * meanwhile keep their values.
 */
#include "common/ZRStateLocker.h"

namespace zrcommon {

ZRStateLocker::ZRStateLocker(int& flags, int bits, bool set) : m_Flags(flags), m_nBits(bits), m_nFound(flags & bits)
{
    if (set)
        m_Flags |= bits;
    else
        m_Flags &= ~bits;
}

ZRStateLocker::~ZRStateLocker()
{
    m_Flags = (m_Flags & ~m_nBits) | m_nFound;
}

} // namespace zrcommon
