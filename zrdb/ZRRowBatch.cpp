/*
 * Copies SQLite rows into flat arrays and later turns them into object fields. read() appends one
 * Value per column and puts its bytes in the common buffer or, for a large blob, in a buffer of
 * its own; fill() finds a row by position and hands each value over by column name. Offsets are
 * kept instead of pointers because the arrays may move as they grow.
 */
#include "zrdb/ZRRowBatch.h"

#include "common/UTF8Conversion.h"
#include "common/ZRByteBuffer.h"
#include "zrdb/ZRSQLObject.h"

#include <sqlite3.h>

namespace zrdb {

void ZRRowBatch::read(sqlite3_stmt* statement)
{
    for (size_t i = 0; i < m_nColumns; ++i) {
        const int column = static_cast<int>(i);
        Value value;
        value.type = sqlite3_column_type(statement, column);
        if (value.type == SQLITE_INTEGER) {
            value.integer = sqlite3_column_int(statement, column);
        } else if (value.type == SQLITE_BLOB || value.type == SQLITE_TEXT) {
            const auto* bytes = static_cast<const unsigned char*>(value.type == SQLITE_BLOB
                                                                       ? sqlite3_column_blob(statement, column)
                                                                       : sqlite3_column_text(statement, column));
            // The length is asked for after the pointer, so that for text it counts the UTF-8
            // bytes just fetched. SQLite gives null for an empty blob, which is kept with length
            // 0.
            value.length = bytes ? static_cast<size_t>(sqlite3_column_bytes(statement, column)) : 0;
            // A blob of 1,048,576 bytes is held on its own, one byte less goes to the common
            // buffer; text goes there at any size.
            value.large = value.type == SQLITE_BLOB && value.length >= kLargeValue;
            if (value.large) {
                value.offset = m_LargeValues.size();
                m_LargeValues.emplace_back(bytes, static_cast<int32_t>(value.length));
            } else {
                value.offset = m_Bytes.size();
                m_Bytes.insert(m_Bytes.end(), bytes, bytes + value.length);
            }
        }
        // A null is stored too, with just its type, because finding a row relies on a fixed number
        // of values per row.
        m_Values.push_back(value);
    }
}

void ZRRowBatch::fill(size_t row, const std::vector<std::wstring>& names, ZRSQLObject& object)
{
    for (size_t i = 0; i < m_nColumns; ++i) {
        // With 3 columns, column 1 of row 2 is value 2 * 3 + 1 = 7.
        const Value& value = m_Values[row * m_nColumns + i];
        const unsigned char* bytes = m_Bytes.data() + value.offset;
        switch (value.type) {
        case SQLITE_INTEGER:
            object.updateFromInt(names[i], value.integer);
            break;
        case SQLITE_BLOB:
            object.updateFromBLOB(names[i], value.large ? std::move(m_LargeValues[value.offset])
                                                        : zrcommon::ZRByteBuffer(bytes, static_cast<int32_t>(value.length)));
            break;
        case SQLITE_TEXT:
            object.updateFromString(names[i], zrcommon::fromUTF8(std::string_view(reinterpret_cast<const char*>(bytes), value.length)));
            break;
        // For a null the object is not called, so its field keeps the value it had.
        default:
            break;
        }
    }
}

void ZRRowBatch::clear()
{
    m_Values.clear();
    m_Bytes.clear();
    m_LargeValues.clear();
}

} // namespace zrdb
