#pragma once
// The point every file and picture loader passes between reading and delivering, where a test holds a load
// to act while it runs. Nothing is set in the program.
#include <functional>

namespace dataview {

class LoaderHook {
public:
    static void set(std::function<void()> hook);
    // On the loader's thread: runs the hook, when one is set.
    static void pass();
};

} // namespace dataview
