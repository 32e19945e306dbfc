#include "zrdb/ZRRecordCipher.h"

#include "platform/Text.h"

#include <string_view>
#include <vector>

namespace zrdb {

using zrcommon::ZRByteBuffer;
using zrcommon::secureZero;

ZRRecordCipher::ZRRecordCipher(const std::wstring& password)
{
    std::vector<unsigned char> bytes = zrplatform::toUtf16LE(password);
    m_Encryptor.setPassword(bytes.data(), static_cast<int>(zrplatform::utf16Length(password)));
    secureZero(bytes.data(), bytes.size());
}

ZRByteBuffer ZRRecordCipher::encrypt(const std::wstring& text) const
{
    std::string utf8 = zrplatform::toUtf8(text);
    ZRByteBuffer message = m_Encryptor.encrypt(reinterpret_cast<const unsigned char*>(utf8.data()), static_cast<int>(utf8.size()));
    secureZero(utf8.data(), utf8.size());
    return message;
}

std::wstring ZRRecordCipher::decryptToString(const ZRByteBuffer& chunk) const
{
    if (chunk.length == 0)
        return std::wstring();
    const ZRByteBuffer plain = m_Encryptor.decrypt(chunk.data, chunk.length);
    return zrplatform::fromUtf8(std::string_view(reinterpret_cast<const char*>(plain.data), static_cast<size_t>(plain.length)));
}

} // namespace zrdb
