#include "dataengine/Files.h"

#include "dataengine/File2.h"

namespace dataengine {

Files::Files() : zrdb::ZRSQLObjectDataSet(File2::runtimeClass())
{
}

} // namespace dataengine
