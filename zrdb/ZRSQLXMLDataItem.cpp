#include "zrdb/ZRSQLXMLDataItem.h"

#include "common/ZRException.h"
#include "zrdb/ZRRecordContextScope.h"

namespace zrdb {

zrcommon::ZRByteBuffer ZRSQLXMLDataItem::encryptChunk(const std::wstring& xml)
{
    const ZRRecordCipher* cipher = ZRRecordContextScope::currentCipher();
    if (!cipher)
        throw zrcommon::ZRException(L"ZRSQLXMLDataItem engine not initialized.");
    return cipher->encrypt(xml);
}

bool ZRSQLXMLDataItem::chunkToRootXML(const zrcommon::ZRByteBuffer& chunk, zrplatform::XMLNode& root)
{
    return chunkToRootXML(zrcommon::ZRByteBuffer(chunk), root);
}

bool ZRSQLXMLDataItem::chunkToRootXML(zrcommon::ZRByteBuffer&& chunk, zrplatform::XMLNode& root)
{
    const ZRRecordCipher* cipher = ZRRecordContextScope::currentCipher();
    if (!cipher)
        throw zrcommon::ZRException(L"SQL to XML engine not initialized.");
    zrcommon::ZRByteBuffer record = std::move(chunk);
    // Parsed from the UTF-8 as decrypted: a wide copy of the whole document is four times its size.
    std::string xml = cipher->decryptToUtf8(record);
    record = zrcommon::ZRByteBuffer();
    root = zrplatform::XMLNode::parseUtf8(std::move(xml));
    return true;
}

} // namespace zrdb
