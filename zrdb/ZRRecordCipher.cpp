/*
 * Keys the cipher during construction; the member is const from then on.
 */
#include "zrdb/ZRRecordCipher.h"

#include "common/crypt/ZRPasswordKey.h"

namespace zrdb {

ZRRecordCipher::ZRRecordCipher(const std::wstring& password) : m_EncDec(zrcrypt::keyedWithPassword(password)) {}

} // namespace zrdb
