#pragma once
#include "zrdb/ZRRecordCipher.h"
#include "zrdb/ZRRecordContextPart.h"

#include <memory>

namespace zrdb {

// Everything a record of one database is read and written with: the keys of its records (null for a
// database without a key) and the part the layer above lends (null when none is attached).
struct ZRRecordContext {
    std::shared_ptr<const ZRRecordCipher> cipher;
    std::shared_ptr<ZRRecordContextPart> part;
};

} // namespace zrdb
