#pragma once
// The engine alone opening and loading a database, as the benchmarks' child processes time it.
#include "dataengine/Data.h"
#include "platform/FilePath.h"

#include <chrono>
#include <string>

namespace benchdata {

struct EngineOpen {
    double seconds;
    int result; // the open's or the load's result code, 0 when both went well
};

inline EngineOpen openWithEngine(const char* path)
{
    const std::wstring file = zrplatform::fromFilePath(path);
    dataengine::Data data(true);
    const auto start = std::chrono::steady_clock::now();
    int result = data.openDatabase(file, false);
    if (result == 0)
        result = data.runUpdate(false, file);
    return {std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), result};
}

} // namespace benchdata
