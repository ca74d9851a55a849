#include "TwoStepManager.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <deque>
#include <stdexcept>
#include <utility>

namespace e2e {

TwoStepManager::TwoStepManager(const XServer& server, Order order)
{
    m_display = XOpenDisplay(server.Name().c_str());
    if (!m_display)
        throw std::runtime_error("cannot open " + server.Name());
    Display* d = m_display;
    const Window root = DefaultRootWindow(d);
    XSelectInput(d, root, SubstructureRedirectMask | SubstructureNotifyMask);
    Window check = XCreateSimpleWindow(d, root, -10, -10, 1, 1, 0, 0, 0);
    const Atom checkAtom = XInternAtom(d, "_NET_SUPPORTING_WM_CHECK", False);
    Atom extents = XInternAtom(d, "_NET_FRAME_EXTENTS", False);
    for (const Window w : {root, check})
        XChangeProperty(d, w, checkAtom, XA_WINDOW, 32, PropModeReplace,
                        reinterpret_cast<unsigned char*>(&check), 1);
    XChangeProperty(d, root, XInternAtom(d, "_NET_SUPPORTED", False), XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(&extents),
                    order == Order::FrameAfterClient ? 0 : 1);
    XSync(d, False);
    if (pipe2(m_stop, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe failed");
    m_thread = std::thread([this, order] { Run(order); });
}

TwoStepManager::~TwoStepManager()
{
    // No byte is written: the hang-up alone wakes poll at the reading end. That end and the
    // display stay open until the join, as the thread uses both.
    close(m_stop[1]);
    m_thread.join();
    close(m_stop[0]);
    XCloseDisplay(m_display);
}

void TwoStepManager::Run(Order order)
{
    Display* d = m_display;
    const Window root = DefaultRootWindow(d);
    const Atom protocols = XInternAtom(d, "WM_PROTOCOLS", False);
    const Atom ping = XInternAtom(d, "_NET_WM_PING", False);
    const Atom extentsAtom = XInternAtom(d, "_NET_FRAME_EXTENTS", False);
    const Atom wmState = XInternAtom(d, "WM_STATE", False);
    const bool bordered = order == Order::ExtentsAfterResize;
    const bool frameAfter = order == Order::FrameAfterClient;
    constexpr int u = kUndrawn;
    constexpr Margins kBordered{kFinal.left + u, kFinal.right + u, kFinal.top + u,
                                kFinal.bottom + u};
    Window client = 0, frame = 0;
    int x = 0, y = 0, width = 0, height = 0;
    // What the frame window holds around the client.
    Margins m = bordered ? kBordered : frameAfter ? kFinal : kUnfinished;
    bool resizeHandled = false; // ExtentsAfterResize: a ping has followed the first size granted
    std::deque<std::pair<int, int>> granted; // FrameAfterClient: the sizes whose pings are out
    const auto publish = [&](const Margins& e) {
        long extents[] = {e.left, e.right, e.top, e.bottom};
        XChangeProperty(d, client, extentsAtom, XA_CARDINAL, 32, PropModeReplace,
                        reinterpret_cast<unsigned char*>(extents), 4);
    };
    // The drawn frame's corner stays where the window asked for it.
    const auto place = [&] {
        const int at = bordered ? u : 0;
        XMoveResizeWindow(d, frame, x - at, y - at, unsigned(width + m.left + m.right),
                          unsigned(height + m.top + m.bottom));
        XMoveResizeWindow(d, client, m.left, m.top, unsigned(width), unsigned(height));
    };
    // Answered once the program has handled every event before it.
    const auto sendPing = [&] {
        XEvent p{};
        p.xclient.type = ClientMessage;
        p.xclient.window = client;
        p.xclient.message_type = protocols;
        p.xclient.format = 32;
        p.xclient.data.l[0] = long(ping);
        p.xclient.data.l[1] = CurrentTime;
        p.xclient.data.l[2] = long(client);
        XSendEvent(d, client, False, NoEventMask, &p);
    };
    for (;;) {
        if (!XPending(d)) {
            pollfd fds[] = {{ConnectionNumber(d), POLLIN, 0}, {m_stop[0], POLLIN, 0}};
            poll(fds, 2, -1);
            if (fds[1].revents)
                return;
            continue;
        }
        XEvent e;
        XNextEvent(d, &e);
        if (e.type == MapRequest && !client) {
            client = e.xmaprequest.window;
            XWindowAttributes a;
            XGetWindowAttributes(d, client, &a);
            x = a.x, y = a.y, width = a.width, height = a.height;
            frame = XCreateSimpleWindow(d, root, x, y, 1, 1, 0, 0, 0);
            // The client's requests to configure itself come here once it is in the frame.
            XSelectInput(d, frame, SubstructureRedirectMask);
            place();
            XReparentWindow(d, client, frame, m.left, m.top);
            long state[] = {1, 0}; // NormalState
            XChangeProperty(d, client, wmState, wmState, 32, PropModeReplace,
                            reinterpret_cast<unsigned char*>(state), 2);
            if (order == Order::ExtentsThenFrame)
                publish(kFinal);
            else if (bordered)
                publish(kUnfinished);
            XMapWindow(d, client);
            XMapWindow(d, frame);
            if (!bordered && !frameAfter)
                sendPing();
        } else if (e.type == MapRequest) {
            XMapWindow(d, e.xmaprequest.window);
        } else if (e.type == ClientMessage && e.xclient.message_type == protocols &&
                   Atom(e.xclient.data.l[0]) == ping && frame) {
            // The pong: the program has handled the map, or the size granted.
            if (frameAfter) {
                // The frame fitted to the size that this ping followed: the client may have another
                // by now.
                if (!granted.empty()) {
                    const auto [w, h] = granted.front();
                    granted.pop_front();
                    XResizeWindow(d, frame, unsigned(w + m.left + m.right),
                                  unsigned(h + m.top + m.bottom));
                }
            } else if (bordered) {
                publish(kFinal);
            } else {
                m = kFinal;
                place();
                if (order == Order::FrameThenExtents)
                    publish(kFinal);
            }
        } else if (e.type == ConfigureRequest && e.xconfigurerequest.window == client && frame) {
            if (e.xconfigurerequest.value_mask & CWWidth)
                width = e.xconfigurerequest.width;
            if (e.xconfigurerequest.value_mask & CWHeight)
                height = e.xconfigurerequest.height;
            if (frameAfter) {
                XResizeWindow(d, client, unsigned(width), unsigned(height));
                granted.push_back({width, height});
                sendPing();
                XFlush(d);
                continue;
            }
            place();
            if (bordered && !resizeHandled) {
                resizeHandled = true;
                sendPing();
            }
        } else if (e.type == ConfigureRequest) {
            const XConfigureRequestEvent& r = e.xconfigurerequest;
            XWindowChanges c{r.x, r.y, r.width, r.height, r.border_width, r.above, r.detail};
            XConfigureWindow(d, r.window, unsigned(r.value_mask), &c);
        }
        XFlush(d);
    }
}

} // namespace e2e
