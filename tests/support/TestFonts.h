#pragma once
// The test programs see only the DejaVu fonts that the project installs, through a fontconfig configuration of
// their own: whatever else a machine has, a family resolves to the same face, so sizes and grabs agree
// everywhere. Call before the application object is made (fontconfig reads its configuration once).
#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace fwktest {

inline void pinTestFonts()
{
    // Beside this file, found from the path of the test program's data folder (which need not exist).
    const std::filesystem::path tests = std::filesystem::path(FWK_TEST_DATA_DIR).parent_path().parent_path();
    const std::filesystem::path configuration = tests / "support" / "fonts.conf";
    // Without it fontconfig would quietly take the machine's configuration and all its fonts.
    if (!std::filesystem::exists(configuration)) {
        std::fprintf(stderr, "The tests' font configuration %s is missing.\n", configuration.c_str());
        std::abort();
    }
    ::setenv("FONTCONFIG_FILE", configuration.c_str(), 1);
}

} // namespace fwktest
