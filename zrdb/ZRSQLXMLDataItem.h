#pragma once
#include "common/ZRByteBuffer.h"
#include "platform/XMLNode.h"
#include "zrdb/ZRSQLObject.h"

#include <string>
#include <utility>

namespace zrdb {

// A persistent object stored as one XML document, encrypted with its database's record cipher, in one
// BLOB column. The cipher is the one the connection at work has put in scope (ZRRecordContextScope).
class ZRSQLXMLDataItem : public ZRSQLObject {
public:
    // The record form of the text: the AES PHM message of its UTF-8 bytes; inside a ZRUnsealedRecords scope, a
    // placeholder for it, encrypted when the connection's write runs.
    static zrcommon::ZRByteBuffer encryptChunk(const std::wstring& xml);
    // Decrypts and parses the chunk; root becomes its top element (the empty node for an empty chunk or
    // text that is not XML). A chunk that does not decrypt raises ZRCryptException.
    static bool chunkToRootXML(const zrcommon::ZRByteBuffer& chunk, zrplatform::XMLNode& root);
    // The same for a chunk given up, which is freed as soon as it is decrypted.
    static bool chunkToRootXML(zrcommon::ZRByteBuffer&& chunk, zrplatform::XMLNode& root);

protected:
    // object = other, for an object that ZRSQLXMLDataItem::initialize has given the other's state. A loaded row is
    // read once, into the object made of it: its record moves over instead of being copied.
    template <class Object>
    static void assignTakingLoadedRecord(Object& object, const Object& other, zrcommon::ZRByteBuffer& record,
                                         zrcommon::ZRByteBuffer& otherRecord)
    {
        zrcommon::ZRByteBuffer taken;
        const bool loaded = object.isLoaded();
        if (loaded)
            std::swap(taken, otherRecord);
        object = other;
        if (loaded)
            record = std::move(taken);
    }
};

} // namespace zrdb
