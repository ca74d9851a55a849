#pragma once

#include "XServer.h"

#include <atomic>
#include <thread>

namespace e2e {

// A window manager of the test's own, which frames the first window that maps in two steps, as
// fluxbox does on a busy machine: it maps the client in a frame it has not finished, and only once
// the program has handled the map (it has answered a _NET_WM_PING sent after it) gives the frame
// its final size and publishes _NET_FRAME_EXTENTS, which it says it supports. Every size the
// client asks for is granted.
class TwoStepManager
{
public:
    struct Margins
    {
        int left, right, top, bottom;
    };
    static constexpr Margins kUnfinished{1, 1, 19, 3};
    static constexpr Margins kFinal{1, 1, 20, 4};

    explicit TwoStepManager(const XServer& server); // managing when this returns
    ~TwoStepManager();
    TwoStepManager(const TwoStepManager&) = delete;
    TwoStepManager& operator=(const TwoStepManager&) = delete;

private:
    void Run();

    _XDisplay* m_display = nullptr; // the manager's own connection, used by its thread only
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

} // namespace e2e
