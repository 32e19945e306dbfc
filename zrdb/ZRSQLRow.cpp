#include "zrdb/ZRSQLRow.h"

#include "common/UTF8Conversion.h"
#include "common/ZRNumbers.h"
#include "platform/Format.h"
#include "zrdb/ZRDBException.h"

#include <iterator>

namespace zrdb {

namespace {

// An integer text (a sign allowed) read by ZRNumbers::toInt, which throws its own error for a lone sign.
int toInt(const std::wstring& text)
{
    if (!zrcommon::ZRNumbers::isInt(text, true))
        throw ZRDBException(zrplatform::formatString(L"Cannot convert %s to integer.", text.c_str()));
    return zrcommon::ZRNumbers::toInt(text);
}

} // namespace

void ZRSQLRow::addValue(const char* name, const char* value)
{
    if (!name)
        throw ZRDBException(L"Unknown column name when parsing a row.");
    values.emplace(zrcommon::fromUTF8(name), value ? zrcommon::fromUTF8(value) : std::wstring());
}

int ZRSQLRow::getValueAsInt(const std::wstring& name) const
{
    const auto found = values.find(name);
    // A column the row does not hold reads as no value.
    return toInt(found == values.end() ? std::wstring() : found->second);
}

int ZRSQLRow::getValueAsInt(int index) const
{
    if (index < 0 || index >= getColumnCount())
        throw ZRDBException(zrplatform::formatString(L"Index %d is out of range.", index));
    return toInt(std::next(values.begin(), index)->second);
}

} // namespace zrdb
