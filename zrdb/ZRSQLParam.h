#pragma once
#include "common/ZRByteBuffer.h"

#include <string>

namespace zrdb {

class ZRBLOBItem;

// One column binding: ties a column name to a member of the persistent object that owns it.
class ZRSQLParam {
public:
    enum TypeEnum { TYPE_NONE = 0, TYPE_INT = 1, TYPE_STRING = 2, TYPE_BLOB_BUFFER = 3, TYPE_BLOB_ITEM = 4 };

    ZRSQLParam(const std::wstring& columnName, int* value);
    ZRSQLParam(const std::wstring& columnName, std::wstring* value);
    ZRSQLParam(const std::wstring& columnName, zrcommon::ZRByteBuffer* value);
    ZRSQLParam(const std::wstring& columnName, ZRBLOBItem* value);

    const std::wstring& getColumnName() const { return columnName; }
    int getType() const { return type; }
    bool isValid() const;

    // The value's text in a statement. True when the text is a placeholder whose value the caller binds:
    // only integers are written inline, every other value travels as a bound parameter.
    bool getSQLFormattedValue(std::wstring& out) const;

    const zrcommon::ZRByteBuffer& getBLOBBuffer() const;
    const std::wstring& getString() const;

    void updateFromInt(int value);
    void updateFromString(const std::wstring& value);
    // Takes the bytes over.
    void updateFromBLOB(zrcommon::ZRByteBuffer bytes);

    static const ZRSQLParam& invalid();

protected:
    ZRSQLParam() = default;

private:
    int type = TYPE_NONE;
    int* intValue = nullptr;
    std::wstring* stringValue = nullptr;
    zrcommon::ZRByteBuffer* bufferValue = nullptr;
    ZRBLOBItem* blobValue = nullptr;
    std::wstring columnName;
};

} // namespace zrdb
