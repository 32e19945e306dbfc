/*
 * Reads and writes a column's value through a pointer to the member it is bound to. The
 * constructor overload chosen by the pointer's type fixes the type tag, and the other methods
 * branch on that tag to find the one pointer in use. The member is not owned, so it has to outlive
 * the binding and stay at its address.
 */
#include "zrdb/ZRSQLParam.h"

#include "platform/Format.h"
#include "zrdb/ZRBLOBItem.h"
#include "zrdb/ZRDBException.h"

#include <utility>

namespace zrdb {

using zrcommon::ZRByteBuffer;

namespace {
const wchar_t* const kInvalidParam = L"Param is invalid.";
}

ZRSQLParam::ZRSQLParam(const std::wstring& name, int* value) : type(TYPE_INT), intValue(value), columnName(name) {}

ZRSQLParam::ZRSQLParam(const std::wstring& name, std::wstring* value)
    : type(TYPE_STRING), stringValue(value), columnName(name)
{
}

ZRSQLParam::ZRSQLParam(const std::wstring& name, ZRByteBuffer* value)
    : type(TYPE_BLOB_BUFFER), bufferValue(value), columnName(name)
{
}

ZRSQLParam::ZRSQLParam(const std::wstring& name, ZRBLOBItem* value)
    : type(TYPE_BLOB_ITEM), blobValue(value), columnName(name)
{
}

bool ZRSQLParam::isValid() const
{
    switch (type) {
    case TYPE_INT: return intValue != nullptr;
    case TYPE_STRING: return stringValue != nullptr;
    case TYPE_BLOB_BUFFER: return bufferValue != nullptr;
    case TYPE_BLOB_ITEM: return blobValue != nullptr;
    default: return false;
    }
}

// An integer of -12 gives the text "-12" and false; a string or BLOB gives "?" and true, and its
// value is then fetched with getString or getBLOBBuffer. An integer binding has to be valid, as
// its pointer is read here.
bool ZRSQLParam::getSQLFormattedValue(std::wstring& out) const
{
    switch (type) {
    case TYPE_INT:
        out = zrplatform::formatString(L"%d", *intValue);
        return false;
    case TYPE_STRING:
    case TYPE_BLOB_BUFFER:
    case TYPE_BLOB_ITEM:
        out = L"?";
        return true;
    default:
        throw ZRDBException(L"Trying to format unknown type of param.");
    }
}

// Both BLOB kinds end in a reference to the bound bytes, not a copy, so it must not be kept across
// an update of the member.
const ZRByteBuffer& ZRSQLParam::getBLOBBuffer() const
{
    if (type == TYPE_BLOB_BUFFER) {
        if (!bufferValue)
            throw ZRDBException(L"BLOB param is invalid.");
        return *bufferValue;
    }
    if (type == TYPE_BLOB_ITEM) {
        if (!blobValue || !blobValue->getDataBuffer())
            throw ZRDBException(L"BLOB pointer param is invalid.");
        return *blobValue->getDataBuffer();
    }
    throw ZRDBException(kInvalidParam);
}

const std::wstring& ZRSQLParam::getString() const
{
    if (type != TYPE_STRING || !stringValue)
        throw ZRDBException(kInvalidParam);
    return *stringValue;
}

void ZRSQLParam::updateFromInt(int value)
{
    if (type != TYPE_INT)
        throw ZRDBException(L"Trying to initialize non-INT param from an integer value.");
    *intValue = value;
}

void ZRSQLParam::updateFromString(const std::wstring& value)
{
    if (type != TYPE_STRING)
        throw ZRDBException(L"Trying to initialize non-STRING param from a string value.");
    *stringValue = value;
}

void ZRSQLParam::updateFromBLOB(ZRByteBuffer bytes)
{
    if (type == TYPE_BLOB_BUFFER) {
        *bufferValue = std::move(bytes);
        return;
    }
    if (type == TYPE_BLOB_ITEM) {
        // A fresh block: other holders of the previous block keep their content.
        *blobValue = ZRBLOBItem(new ZRByteBuffer(std::move(bytes)));
        return;
    }
    throw ZRDBException(L"Trying to initialize non-BLOB param from a BLOB.");
}

// One shared object stands for "no binding": its type is TYPE_NONE, so isValid answers false and
// the value getters and updates throw.
const ZRSQLParam& ZRSQLParam::invalid()
{
    static const ZRSQLParam none;
    return none;
}

} // namespace zrdb
