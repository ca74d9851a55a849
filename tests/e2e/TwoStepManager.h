#pragma once

#include "XServer.h"

#include <ostream>
#include <thread>

namespace e2e {

// A window manager of the test's own, which frames the first window that maps in two steps, as
// fluxbox does on a busy machine: it maps the client in a frame it has not finished, and only once
// the program has handled the map (it has answered a _NET_WM_PING sent after it) gives the frame
// its final size. It publishes _NET_FRAME_EXTENTS, which it says it supports, with the final frame
// (FrameThenExtents), or at once, the final ones while the frame is not yet so large
// (ExtentsThenFrame). Every size the client asks for is granted.
class TwoStepManager
{
public:
    struct Margins
    {
        int left, right, top, bottom;
    };
    static constexpr Margins kUnfinished{1, 1, 19, 3};
    static constexpr Margins kFinal{1, 1, 20, 4};

    enum class Order
    {
        FrameThenExtents,
        ExtentsThenFrame,
    };

    TwoStepManager(const XServer& server, Order order); // managing when this returns
    ~TwoStepManager();
    TwoStepManager(const TwoStepManager&) = delete;
    TwoStepManager& operator=(const TwoStepManager&) = delete;

private:
    void Run(Order order);

    _XDisplay* m_display = nullptr; // the manager's own connection, used by its thread only
    int m_stop[2] = {-1, -1};       // a pipe: closing its writing end ends the thread
    std::thread m_thread;
};

inline void PrintTo(TwoStepManager::Order order, std::ostream* out)
{
    *out << (order == TwoStepManager::Order::FrameThenExtents ? "FrameThenExtents"
                                                              : "ExtentsThenFrame");
}

} // namespace e2e
