#pragma once
#include "common/ZRByteBuffer.h"
#include "common/crypt/ZREncDec.h"
#include "platform/CArchive.h"

#include <memory>
#include <string>

namespace zrcrypt {

// An archive that stores strings and integers as password-keyed AES PHM messages, and the keyed cipher through
// which byte blocks are encrypted without touching the stream.
// Stream form of a string: 4-byte little-endian length L, then the L-byte message of the text's UTF-8 bytes.
// An integer is its "%d" text written as a string. The plain 32-bit integers of the base stay reachable through
// a CArchive reference.
class ZRArchive : public zrplatform::CArchive {
public:
    ZRArchive(zrplatform::CFile* file, unsigned mode, int bufferSize = 4096);
    ~ZRArchive() override;

    void clearPassword();
    // Keyed by the rule of every stored record (keyedWithPassword).
    void setPassword(const std::wstring& password);

    zrcommon::ZRByteBuffer encrypt(const std::wstring& text) const;
    void encrypt(const zrcommon::ZRByteBuffer& in, zrcommon::ZRByteBuffer& out) const;
    void decrypt(const zrcommon::ZRByteBuffer& in, zrcommon::ZRByteBuffer& out) const;
    // A buffer without bytes gives an empty text.
    std::wstring decryptToString(const zrcommon::ZRByteBuffer& in) const;

    ZRArchive& operator<<(const std::wstring& text);
    // A stored length of 0 or less leaves the text as it was.
    ZRArchive& operator>>(std::wstring& text);
    ZRArchive& operator<<(int value);
    ZRArchive& operator>>(int& value);

private:
    std::unique_ptr<ZREncDec> m_pEncDec;
};

} // namespace zrcrypt
