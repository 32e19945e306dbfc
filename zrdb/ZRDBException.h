#pragma once
#include "common/ZRException.h"

#include <string>

struct sqlite3;

namespace zrdb {

// The error of the database library: a message and SQLite's result code, -1 when the library raised it.
class ZRDBException : public zrcommon::ZRException {
public:
    explicit ZRDBException(const std::wstring& text);
    ZRDBException(int code, const std::wstring& text);
    // SQLite's code and message of the handle's last failure.
    explicit ZRDBException(sqlite3* handle);
    ZRDBException(const ZRDBException&) = default;
    ZRDBException& operator=(const ZRDBException&) = default;
    ~ZRDBException() override = default;

    int getDBErrorCode() const { return dbErrorCode; }

    int dbErrorCode;
};

} // namespace zrdb
