#pragma once
#include "common/ZRGenericListener.h"

#include <algorithm>
#include <list>
#include <type_traits>
#include <vector>

namespace zrcommon {

// The registered listeners of one kind of a connection or collection, in order of registration. The
// notifier does not own them. A listener may remove itself or others while it is told: a notification
// goes to the listeners registered when it started, skipping those removed meanwhile.
// Not synchronised: the owner serialises registration against its notifications.
template <class Listener>
class ZRGenericNotifier {
    static_assert(std::is_base_of_v<ZRGenericListener, Listener>, "a notifier tells listeners");

public:
    // A listener that is registered already is not added again.
    virtual void addListener(Listener* listener)
    {
        if (!isRegistered(listener))
            m_Listeners.push_back(listener);
    }
    // Removes the registration; an unknown listener is ignored.
    virtual void removeListener(Listener* listener)
    {
        const auto found = std::find(m_Listeners.begin(), m_Listeners.end(), listener);
        if (found != m_Listeners.end())
            m_Listeners.erase(found);
    }

protected:
    ~ZRGenericNotifier() = default;

    // Calls tell(listener) for every listener.
    template <class Tell>
    void notifyListeners(Tell&& tell)
    {
        const std::vector<Listener*> snapshot(m_Listeners.begin(), m_Listeners.end());
        for (Listener* listener : snapshot)
            if (isRegistered(listener))
                tell(*listener);
    }

    const std::list<Listener*>& getListeners() const { return m_Listeners; }

private:
    bool isRegistered(const Listener* listener) const
    {
        return std::find(m_Listeners.begin(), m_Listeners.end(), listener) != m_Listeners.end();
    }

    std::list<Listener*> m_Listeners;
};

} // namespace zrcommon
