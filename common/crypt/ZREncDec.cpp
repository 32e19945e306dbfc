/*
 * Carries text through the virtual encrypt and decrypt of a derived class as UTF-8 bytes. Both
 * readers return early for a buffer without bytes, so decrypt is not called for a message that is
 * not there.
 */
#include "common/crypt/ZREncDec.h"

#include "common/UTF8Conversion.h"

#include <string_view>

namespace zrcrypt {

zrcommon::ZRByteBuffer ZREncDec::encryptText(const std::wstring& text) const
{
    std::string utf8 = zrcommon::toUTF8(text);
    zrcommon::ZRByteBuffer message = encrypt(reinterpret_cast<const unsigned char*>(utf8.data()), static_cast<int>(utf8.size()));
    // The wipe has to follow encrypt, which reads these very bytes.
    zrcommon::secureZero(utf8.data(), utf8.size());
    return message;
}

std::wstring ZREncDec::decryptText(const zrcommon::ZRByteBuffer& in) const
{
    if (in.length <= 0)
        return std::wstring();
    const zrcommon::ZRByteBuffer plain = decrypt(in.data, in.length);
    return zrcommon::fromUTF8(std::string_view(reinterpret_cast<const char*>(plain.data), static_cast<size_t>(plain.length)));
}

std::string ZREncDec::decryptUtf8(const zrcommon::ZRByteBuffer& in) const
{
    if (in.length <= 0)
        return std::string();
    const zrcommon::ZRByteBuffer plain = decrypt(in.data, in.length);
    const std::string_view bytes(reinterpret_cast<const char*>(plain.data), static_cast<size_t>(plain.length));
    // Without a NUL, find gives npos and substr keeps everything; the bytes 'a', 'b', NUL, 'c'
    // give "ab".
    return std::string(bytes.substr(0, bytes.find('\0')));
}

} // namespace zrcrypt
