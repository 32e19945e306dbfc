#pragma once

namespace zrcrypt {

// In place, byte i becomes byte i XOR (i AND 0xFF). Its own inverse; hides the plain layout of the file header.
void scrambleBytes(unsigned char* bytes, int length);

} // namespace zrcrypt
