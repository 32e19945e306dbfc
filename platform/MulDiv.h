#pragma once

namespace zrplatform {

// a x b / c with a 64-bit intermediate, rounded half away from zero as Win32's MulDiv does; -1 when c is 0
// or the result does not fit in 32 bits.
int mulDiv(int a, int b, int c);

} // namespace zrplatform
