#pragma once
// Waiting for another thread's effect without a fixed pause; the generous limit only keeps a fault from
// hanging the run.
#include "platform/MessageDispatcher.h"

#include <chrono>
#include <thread>

namespace fwktest {

template <typename Condition, typename Step>
bool repeatUntil(Condition condition, Step step)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        step();
    }
    return true;
}

template <typename Condition>
bool waitUntil(Condition condition)
{
    return repeatUntil(condition, [] { std::this_thread::yield(); });
}

// Handles this thread's messages until the condition holds.
template <typename Condition>
bool pumpUntil(zrplatform::MessageDispatcher& dispatcher, Condition condition)
{
    return repeatUntil(condition, [&] { dispatcher.handleMessages(std::chrono::milliseconds(10)); });
}

} // namespace fwktest
