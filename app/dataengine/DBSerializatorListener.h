#pragma once
// What the serializer tells its owner (the open database): progress of a pass and changes of the sets.
namespace zrdb {
class ZR_SQLT3_Connection;
}

namespace dataengine {

class DBSerializatorListener {
public:
    virtual void onProgress(int done, bool store) = 0;
    virtual void setTotal(int count) = 0;
    virtual zrdb::ZR_SQLT3_Connection* getConnection() = 0;
    virtual void onDataSetChanged() = 0;
    virtual void onChangesResumed() = 0;

protected:
    ~DBSerializatorListener() = default;
};

} // namespace dataengine
