#pragma once
// Changes of the item, picture and file sets are made under Data's mutex, so that the sort/filter worker
// reads them whole; the change notice that a set sends is held back until the mutex is released, because
// nobody sends (and waits) while holding it.
#include "common/ZRMutex.h"
#include "dataengine/Data.h"

namespace dataengine {

class Data::SetChange {
public:
    explicit SetChange(Data& data) : m_Data(data), m_Locker(data.getMutex())
    {
        m_Data.m_Serializator.suspendChangeNotices(true);
        m_Locker.lock();
    }
    SetChange(const SetChange&) = delete;
    SetChange& operator=(const SetChange&) = delete;
    ~SetChange()
    {
        m_Locker.unlock();
        m_Data.m_Serializator.suspendChangeNotices(false);
    }

private:
    Data& m_Data;
    ZRMutexLocker m_Locker;
};

} // namespace dataengine
