/*
 * Writes and reads strings as a plain length followed by an encrypted message, and integers as
 * strings on top of that. The stream operators go through encrypt and decryptToString, and these
 * use m_pEncDec, which the constructor sets up without a password. Setting or clearing the
 * password replaces that object and affects only later calls, so a reader must set the same
 * password at the same point in the stream as the writer did.
 */
#include "common/crypt/ZRArchive.h"

#include "common/ZRNumbers.h"
#include "common/crypt/AES_PHM_Format.h"
#include "common/crypt/ZRAESEncDec.h"
#include "common/crypt/ZRPasswordKey.h"
#include "platform/CArchiveException.h"
#include "platform/Format.h"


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
    m_pEncDec = std::make_unique<ZRAESEncDec>(keyedWithPassword(password));
}

zrcommon::ZRByteBuffer ZRArchive::encrypt(const std::wstring& text) const
{
    return m_pEncDec->encryptText(text);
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
    return m_pEncDec->decryptText(in);
}

ZRArchive& ZRArchive::operator<<(const std::wstring& text)
{
    const zrcommon::ZRByteBuffer message = encrypt(text);
    // The base operator is named because this class's own int operator would format the length,
    // encrypt it and come back here without end.
    CArchive::operator<<(message.length);
    Write(message.data, static_cast<unsigned>(message.length));
    return *this;
}

ZRArchive& ZRArchive::operator>>(std::wstring& text)
{
    // For example, 0 returns early, 45 is refused, and so is 100 when only 60 bytes are left.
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
    // When the stored length is 0 or less this stays empty, and value is still overwritten with
    // what toInt makes of an empty text.
    std::wstring text;
    *this >> text;
    value = zrcommon::ZRNumbers::toInt(text);
    return *this;
}

} // namespace zrcrypt
