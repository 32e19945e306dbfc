#pragma once

namespace zrdb {

// What a database lends its records besides their keys. zrdb never looks inside: the layer above derives
// from it (the data engine puts the database's file header and properties there) and finds its own part
// again through ZRRecordContextScope::currentPart.
class ZRRecordContextPart {
public:
    virtual ~ZRRecordContextPart() = default;
};

} // namespace zrdb
