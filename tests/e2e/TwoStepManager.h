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
// (ExtentsThenFrame). Or it maps the client in its final frame window, which holds an undrawn
// border around the frame it draws, the drawn frame's corner where the window asked, with the
// unfinished extents; once the program has handled the size that it asked for then, the extents
// change to the final ones, and nothing else does (ExtentsAfterResize). Or, as weston's X11
// manager does, it publishes no extents and does not say it supports them, maps the client in its
// final frame, and grants each size the client asks for to the client at once but fits the frame
// window around it only once the program has handled that (FrameAfterClient). Every size the client
// asks for is granted.
class TwoStepManager
{
public:
    struct Margins
    {
        int left, right, top, bottom;
    };
    static constexpr Margins kUnfinished{1, 1, 19, 3};
    static constexpr Margins kFinal{1, 1, 20, 4};
    static constexpr int kUndrawn = 3; // on each side of the frame drawn, in ExtentsAfterResize

    enum class Order
    {
        FrameThenExtents,
        ExtentsThenFrame,
        ExtentsAfterResize,
        FrameAfterClient,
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
    using enum TwoStepManager::Order;
    *out << (order == FrameThenExtents     ? "FrameThenExtents"
             : order == ExtentsThenFrame   ? "ExtentsThenFrame"
             : order == ExtentsAfterResize ? "ExtentsAfterResize"
                                           : "FrameAfterClient");
}

} // namespace e2e
