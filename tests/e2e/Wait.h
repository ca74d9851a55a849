#pragma once

#include <chrono>
#include <thread>

namespace e2e {

// How long the tests give anything they wait for before they fail: far longer than any step
// takes, even a program or a window manager starting on a core shared with busy processes.
inline constexpr std::chrono::seconds kPatience{30};

// Polls until the condition holds or the time is up; returns whether it held.
template <class Condition>
bool WaitUntil(Condition condition, std::chrono::milliseconds timeout)
{
    const auto end = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        if (condition())
            return true;
        if (std::chrono::steady_clock::now() >= end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
}

} // namespace e2e
