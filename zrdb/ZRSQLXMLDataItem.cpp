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
    const ZRRecordCipher* cipher = ZRRecordContextScope::currentCipher();
    if (!cipher)
        throw zrcommon::ZRException(L"SQL to XML engine not initialized.");
    // Parsed from the UTF-8 as decrypted: a wide copy of the whole document is four times its size.
    root = zrplatform::XMLNode::parseUtf8(cipher->decryptToUtf8(chunk));
    return true;
}

} // namespace zrdb
