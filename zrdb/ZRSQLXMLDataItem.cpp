/*
 * Turns a record's XML text into its stored BLOB and back, using the cipher currently in scope.
 * Inside a ZRUnsealedRecords scope the outgoing text is only parked there, and the connection's
 * runWrite encrypts it later. Without a cipher, both directions throw.
 */
#include "zrdb/ZRSQLXMLDataItem.h"

#include "common/ZRException.h"
#include "zrdb/ZRRecordContextScope.h"
#include "zrdb/ZRUnsealedRecords.h"

namespace zrdb {

zrcommon::ZRByteBuffer ZRSQLXMLDataItem::encryptChunk(const std::wstring& xml)
{
    const ZRRecordCipher* cipher = ZRRecordContextScope::currentCipher();
    // Checked before the text is parked, so a missing key fails while the write is taken, not when
    // it runs.
    if (!cipher)
        throw zrcommon::ZRException(L"ZRSQLXMLDataItem engine not initialized.");
    if (ZRUnsealedRecords* unsealed = ZRUnsealedRecords::current())
        return unsealed->keep(xml);
    return cipher->encrypt(xml);
}

namespace {

const ZRRecordCipher& cipherInScope()
{
    const ZRRecordCipher* cipher = ZRRecordContextScope::currentCipher();
    if (!cipher)
        throw zrcommon::ZRException(L"SQL to XML engine not initialized.");
    return *cipher;
}

} // namespace

// Parsed from the UTF-8 as decrypted: a wide copy of the whole document is four times its size.
bool ZRSQLXMLDataItem::chunkToRootXML(const zrcommon::ZRByteBuffer& chunk, zrplatform::XMLNode& root)
{
    root = zrplatform::XMLNode::parseUtf8(cipherInScope().decryptToUtf8(chunk));
    return true;
}

bool ZRSQLXMLDataItem::chunkToRootXML(zrcommon::ZRByteBuffer&& chunk, zrplatform::XMLNode& root)
{
    std::string xml = cipherInScope().decryptToUtf8(chunk);
    // Reached only if decryption did not throw, so a failure leaves chunk as it was.
    chunk = zrcommon::ZRByteBuffer();
    root = zrplatform::XMLNode::parseUtf8(std::move(xml));
    return true;
}

} // namespace zrdb
