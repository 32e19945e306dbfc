#include "zrdb/ZRDBException.h"

#include "common/UTF8Conversion.h"

#include <sqlite3.h>

namespace zrdb {

ZRDBException::ZRDBException(const std::wstring& text) : ZRException(text), dbErrorCode(-1) {}

ZRDBException::ZRDBException(int code, const std::wstring& text) : ZRException(text), dbErrorCode(code) {}

// Without a handle SQLite could not even allocate the connection: that is an out-of-memory failure.
ZRDBException::ZRDBException(sqlite3* handle)
    : ZRException(zrcommon::fromUTF8(handle ? sqlite3_errmsg(handle) : sqlite3_errstr(SQLITE_NOMEM)))
    , dbErrorCode(handle ? sqlite3_errcode(handle) : SQLITE_NOMEM)
{
}

} // namespace zrdb
