// Writes the template shipped with the program: a new database of the engine's default content, turned into a
// template (no creation date, no identity, the empty password), so that each database made from it gets its own.
#include <cstdio>
#include <filesystem>
#include <string>

#include "dataengine/Data.h"
#include "platform/FilePath.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <template file>\n", argv[0]);
        return 2;
    }
    const std::filesystem::path target(argv[1]);
    std::error_code error;
    std::filesystem::create_directories(target.parent_path(), error);
    // Written beside the target and renamed over it, so a failed run leaves no half template behind.
    const std::filesystem::path written = target.string() + ".new";
    std::filesystem::remove(written, error);
    const std::wstring path = zrplatform::fromFilePath(written);
    int result = dataengine::Data(false).runUpdate(true, path);
    if (result == 0)
        result = dataengine::Data(true).makeTemplate(path);
    if (result == 0)
        std::filesystem::rename(written, target, error);
    if (result != 0 || error) {
        std::fprintf(stderr, "writing the template %s failed (%d)\n", argv[1], result);
        std::filesystem::remove(written, error);
        return 1;
    }
    return 0;
}
