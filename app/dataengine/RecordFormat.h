#pragma once

namespace dataengine {

// Where a record's element comes from: the database file, or the older single-file format (only ever read),
// whose few differences the one reader of each record class knows.
enum class RecordFormat { database, olderFile };

} // namespace dataengine
