#pragma once
#include "common/crypt/ZRAESEncDec.h"

#include <string>

namespace zrcrypt {

// The key rule of every stored record and attachment: the key material is the first n bytes of the
// password's UTF-16LE form, n being its length in UTF-16 units (so only the first half of its bytes). An
// empty password keys with no bytes. The temporary UTF-16LE copy is wiped.
ZRAESEncDec keyedWithPassword(const std::wstring& password);

} // namespace zrcrypt
