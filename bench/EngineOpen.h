#pragma once
// The engine alone opening and loading a database, as the benchmarks' child processes time it.
#include "dataengine/Data.h"
#include "platform/FilePath.h"

#include <chrono>
#include <functional>
#include <string>

namespace benchdata {

struct EngineOpen {
    double seconds;
    int result; // the open's or the load's result code, 0 when both went well
};

// `loaded`, when given, is called with the loaded database once the open is timed.
inline EngineOpen openWithEngine(const char* path, const std::function<void(dataengine::Data&)>& loaded = {})
{
    const std::wstring file = zrplatform::fromFilePath(path);
    dataengine::Data data(true);
    const auto start = std::chrono::steady_clock::now();
    int result = data.openDatabase(file, false);
    if (result == 0)
        result = data.runUpdate(false, file);
    const EngineOpen open{std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), result};
    if (result == 0 && loaded)
        loaded(data);
    return open;
}

} // namespace benchdata
