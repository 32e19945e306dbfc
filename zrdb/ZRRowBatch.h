#pragma once
#include "common/ZRByteBuffer.h"

#include <cstddef>
#include <string>
#include <vector>

struct sqlite3_stmt;

namespace zrdb {

class ZRSQLObject;

// Rows of one statement as SQLite gave them, copied out before any object is made of them, so that the
// thread that steps the statement only copies bytes and the objects are made on other threads. Kept
// between batches: clearing keeps the memory for the next rows.
class ZRRowBatch {
public:
    explicit ZRRowBatch(size_t columns) : m_nColumns(columns) {}

    // Copies the statement's current row.
    void read(sqlite3_stmt* statement);
    // Gives the object the columns of one row, by name, as a row read from the statement would. Each row is
    // filled once: a large value moves to the object.
    void fill(size_t row, const std::vector<std::wstring>& names, ZRSQLObject& object);
    size_t size() const { return m_nColumns ? m_Values.size() / m_nColumns : 0; }
    void clear();

private:
    // A blob of this size or more is held on its own, so that its object takes it over instead of a copy: one
    // large record is then held once, not in the batch and in its object too, while it is decrypted.
    static constexpr size_t kLargeValue = 1 << 20;

    struct Value {
        int type = 0; // SQLite's column type
        int integer = 0;
        bool large = false;
        size_t offset = 0; // of a text or blob in m_Bytes, or of a large blob in m_LargeValues
        size_t length = 0;
    };

    size_t m_nColumns;
    std::vector<Value> m_Values; // m_nColumns per row
    std::vector<unsigned char> m_Bytes;
    std::vector<zrcommon::ZRByteBuffer> m_LargeValues;
};

} // namespace zrdb
