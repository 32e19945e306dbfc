#pragma once
// The test programs see only the DejaVu fonts that the project installs, through a fontconfig configuration of
// their own: whatever else a machine has, a family resolves to the same face, so sizes and grabs agree
// everywhere. Call before the application object is made (fontconfig reads its configuration once).
#include <cstdlib>

namespace fwktest {

inline void pinTestFonts()
{
    // Beside this file; every test program knows the path of its folder's data.
    ::setenv("FONTCONFIG_FILE", FWK_TEST_DATA_DIR "/../../support/fonts.conf", 1);
}

} // namespace fwktest
