#include "common/crypt/ZRArchive.h"

#include "common/UTF8Conversion.h"
#include "common/ZRNumbers.h"
#include "common/crypt/AES_PHM_Format.h"
#include "common/crypt/ZRAESEncDec.h"
#include "platform/CArchiveException.h"
#include "platform/Format.h"
#include "platform/Text.h"

#include <string_view>
#include <vector>

namespace zrcrypt {

ZRArchive::ZRArchive(zrplatform::CFile* file, unsigned mode, int bufferSize) : CArchive(file, mode, bufferSize)
{
    clearPassword();
}

ZRArchive::~ZRArchive() = default;

void ZRArchive::clearPassword()
{
    m_pEncDec = std::make_unique<ZRAESEncDec>();
}

void ZRArchive::setPassword(const std::wstring& password)
{
    const int n = static_cast<int>(zrplatform::utf16Length(password));
    if (n <= 0) {
        clearPassword();
        return;
    }
    std::vector<unsigned char> utf16 = zrplatform::toUtf16LE(password);
    auto encDec = std::make_unique<ZRAESEncDec>();
    encDec->setPassword(utf16.data(), n);
    zrcommon::secureZero(utf16.data(), utf16.size());
    m_pEncDec = std::move(encDec);
}

zrcommon::ZRByteBuffer ZRArchive::encrypt(const std::wstring& text) const
{
    std::string utf8 = zrcommon::toUTF8(text);
    zrcommon::ZRByteBuffer message =
        m_pEncDec->encrypt(reinterpret_cast<const unsigned char*>(utf8.data()), static_cast<int>(utf8.size()));
    zrcommon::secureZero(utf8.data(), utf8.size());
    return message;
}

void ZRArchive::encrypt(const zrcommon::ZRByteBuffer& in, zrcommon::ZRByteBuffer& out) const
{
    out = m_pEncDec->encrypt(in.data, in.length);
}

void ZRArchive::decrypt(const zrcommon::ZRByteBuffer& in, zrcommon::ZRByteBuffer& out) const
{
    out = m_pEncDec->decrypt(in.data, in.length);
}

std::wstring ZRArchive::decryptToString(const zrcommon::ZRByteBuffer& in) const
{
    if (in.length <= 0)
        return std::wstring();
    const zrcommon::ZRByteBuffer plain = m_pEncDec->decrypt(in.data, in.length);
    return zrcommon::fromUTF8(std::string_view(reinterpret_cast<const char*>(plain.data),
                                                 static_cast<size_t>(plain.length)));
}

ZRArchive& ZRArchive::operator<<(const std::wstring& text)
{
    const zrcommon::ZRByteBuffer message = encrypt(text);
    CArchive::operator<<(message.length);
    Write(message.data, static_cast<unsigned>(message.length));
    return *this;
}

ZRArchive& ZRArchive::operator>>(std::wstring& text)
{
    int32_t length = 0;
    CArchive::operator>>(length);
    if (length <= 0)
        return *this;
    // The length comes from the file: a message can be neither shorter than the smallest one nor longer than
    // what is left, and nothing is allocated for one that cannot be there.
    if (length < aesphm::MIN_MESSAGE_LENGTH || static_cast<uint64_t>(length) > GetBytesLeft())
        throw zrplatform::CArchiveException(zrplatform::CArchiveException::endOfFile, GetFile()->GetFilePath());
    zrcommon::ZRByteBuffer message(length);
    Read(message.data, static_cast<unsigned>(length));
    text = decryptToString(message);
    return *this;
}

ZRArchive& ZRArchive::operator<<(int value)
{
    return *this << zrplatform::formatString(L"%d", value);
}

ZRArchive& ZRArchive::operator>>(int& value)
{
    std::wstring text;
    *this >> text;
    value = zrcommon::ZRNumbers::toInt(text);
    return *this;
}

} // namespace zrcrypt
