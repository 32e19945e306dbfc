#pragma once
#include "common/ZRGenericListener.h"

#include <list>

namespace zrcommon {

// The registered listeners of a connection or collection, in order of registration. The notifier does
// not own them; each derived class walks the list and calls its own listener interface.
// Not synchronised: the owner serialises registration against its walks of the list.
class ZRGenericNotifier {
public:
    // A listener that is registered already is not added again.
    virtual void addListener(ZRGenericListener* listener);
    // Removes the first registration; an unknown listener is ignored.
    virtual void removeListener(ZRGenericListener* listener);

protected:
    ~ZRGenericNotifier() = default;

    std::list<ZRGenericListener*> m_Listeners;
};

} // namespace zrcommon
