// Data: loading a database of the older single-file format.
#include "dataengine/Data.h"

#include "common/ZRLog.h"

namespace dataengine {

namespace {
constexpr int LOG_ERROR = 10002;
}

// The reader of the older format is not part of this program yet: such a file is refused, unchanged.
int Data::serializeArchive(bool /*store*/)
{
    ZRLogPrint(LOG_ERROR, "Databases of the older single-file format cannot be read by this build.");
    return 2;
}

} // namespace dataengine
