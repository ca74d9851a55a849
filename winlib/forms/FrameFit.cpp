#include "winlib/forms/FrameFit.h"

#include <QGuiApplication>
#include <QMargins>
#include <QRect>
#include <QWidget>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>

namespace {

struct FreeReply
{
    void operator()(void* reply) const { std::free(reply); }
};
template <class T>
using Reply = std::unique_ptr<T, FreeReply>;

xcb_atom_t Atom(xcb_connection_t* c, const char* name)
{
    const Reply<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, std::strlen(name), name), nullptr));
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// _NET_FRAME_EXTENTS as the window manager published it: left, right, top, bottom.
std::optional<QMargins> FrameExtents(xcb_connection_t* c, xcb_window_t w, xcb_atom_t extents)
{
    const Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        c, xcb_get_property(c, 0, w, extents, XCB_ATOM_CARDINAL, 0, 4), nullptr));
    if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) != 16)
        return std::nullopt;
    const auto* v = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
    return QMargins(int(v[0]), int(v[2]), int(v[1]), int(v[3]));
}

// The frame window, the client's ancestor that is a child of the root, and where it and the
// client are on the root; nothing when no window manager has framed the client.
struct TFramed
{
    xcb_window_t window = XCB_WINDOW_NONE;
    QRect frame;
    QRect client;
};

std::optional<TFramed> FrameInTree(xcb_connection_t* c, xcb_window_t client)
{
    xcb_window_t frame = client;
    for (;;) {
        const Reply<xcb_query_tree_reply_t> tree(
            xcb_query_tree_reply(c, xcb_query_tree(c, frame), nullptr));
        if (!tree)
            return std::nullopt;
        if (tree->parent == tree->root || tree->parent == XCB_WINDOW_NONE)
            break;
        frame = tree->parent;
    }
    if (frame == client)
        return std::nullopt;
    const Reply<xcb_get_geometry_reply_t> outer(
        xcb_get_geometry_reply(c, xcb_get_geometry(c, frame), nullptr));
    const Reply<xcb_get_geometry_reply_t> inner(
        xcb_get_geometry_reply(c, xcb_get_geometry(c, client), nullptr));
    if (!outer || !inner)
        return std::nullopt;
    const Reply<xcb_translate_coordinates_reply_t> at(xcb_translate_coordinates_reply(
        c, xcb_translate_coordinates(c, client, outer->root, 0, 0), nullptr));
    if (!at)
        return std::nullopt;
    const int border = 2 * outer->border_width;
    return TFramed{frame, QRect(outer->x, outer->y, outer->width + border, outer->height + border),
                   QRect(at->dst_x, at->dst_y, inner->width, inner->height)};
}

// The frame that the manager draws, from its frame window. That window may reach further, with a
// shadow (weston's, which publishes no extents): where the manager put the frame's corner at the
// position the window asked for, as NorthWest gravity says, what the frame window holds beyond
// that corner is such a margin, the same all round. Nothing while the frame window stands
// elsewhere, unless the manager has moved it there: it may not have placed it yet.
std::optional<QMargins> DrawnFrame(const TFramed& framed, const std::optional<QPoint>& asked,
                                   bool moved)
{
    const QRect &f = framed.frame, &c = framed.client;
    const QMargins window(c.left() - f.left(), c.top() - f.top(), f.right() - c.right(),
                          f.bottom() - c.bottom());
    if (!asked)
        return window;
    const QPoint beyond = *asked - f.topLeft();
    const int shadow = beyond.x();
    if (beyond.y() != shadow || shadow < 0 ||
        std::min({window.left(), window.top(), window.right(), window.bottom()}) < shadow)
        return moved ? std::optional(window) : std::nullopt;
    return window - QMargins(shadow, shadow, shadow, shadow);
}

using TNormalHints = std::array<std::int32_t, 18>; // WM_NORMAL_HINTS, as ICCCM lays them out

std::optional<TNormalHints> NormalHints(xcb_connection_t* c, xcb_window_t w)
{
    const Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        c, xcb_get_property(c, 0, w, XCB_ATOM_WM_NORMAL_HINTS, XCB_ATOM_WM_SIZE_HINTS, 0, 18),
        nullptr));
    TNormalHints hints;
    if (!reply || reply->format != 32 ||
        xcb_get_property_value_length(reply.get()) < int(sizeof hints))
        return std::nullopt;
    std::memcpy(hints.data(), xcb_get_property_value(reply.get()), sizeof hints);
    return hints;
}

// Where the window asked its frame's corner to go.
std::optional<QPoint> AskedCorner(const std::optional<TNormalHints>& hints)
{
    constexpr std::int32_t kUserPosition = 1 << 0, kProgramPosition = 1 << 2, kWinGravity = 1 << 9,
                           kNorthWest = 1;
    if (!hints)
        return std::nullopt;
    const TNormalHints& h = *hints;
    if (!(h[0] & (kUserPosition | kProgramPosition)) || (h[0] & kWinGravity && h[17] != kNorthWest))
        return std::nullopt;
    return QPoint(h[1], h[2]);
}

// The size nearest to the wanted one that the hints allow, as a window manager rounds it; on a
// scaled screen Qt asks for whole device-independent pixels.
QSize AllowedSize(const std::optional<TNormalHints>& hints, QSize wanted)
{
    constexpr std::int32_t kMinSize = 1 << 4, kResizeInc = 1 << 6, kBaseSize = 1 << 8;
    if (!hints)
        return wanted;
    const TNormalHints& h = *hints;
    if (!(h[0] & kResizeInc) || h[9] <= 0 || h[10] <= 0)
        return wanted;
    // Without a base size, the minimum size is the base.
    const QSize base = h[0] & kBaseSize  ? QSize(h[15], h[16])
                       : h[0] & kMinSize ? QSize(h[5], h[6])
                                         : QSize(0, 0);
    const auto nearest = [](int wanted, int base, int step) {
        return base + int(std::lround(double(wanted - base) / step)) * step;
    };
    return {nearest(wanted.width(), base.width(), h[9]),
            nearest(wanted.height(), base.height(), h[10])};
}

} // namespace

TFrameFit::TFrameFit(QWidget& window, QSize outer) : m_window(window), m_outer(outer)
{
    // The offscreen platform answers for X11 too when a display is set, without a connection.
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    m_connection = x11 ? x11->connection() : nullptr;
    if (!m_connection)
        return;
    m_windowId = xcb_window_t(window.winId());
    // On a scaled screen Qt publishes a base size of -1 device-independent pixel, which fluxbox
    // reads as unsigned and so sizes the window to 65534 pixels.
    window.windowHandle()->setBaseSize(QSize(0, 0));
    m_extentsAtom = Atom(m_connection, "_NET_FRAME_EXTENTS");
    QCoreApplication::instance()->installNativeEventFilter(this);
}

TFrameFit::~TFrameFit()
{
    Done();
}

void TFrameFit::Shown()
{
    if (m_connection || m_done)
        return;
    Done();
    const QMargins frame = m_window.windowHandle()->frameMargins();
    if (!frame.isNull())
        m_window.resize(m_outer.shrunkBy(frame));
}

bool TFrameFit::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    if (m_done || eventType != "xcb_generic_event_t")
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    switch (event->response_type & 0x7F) {
    case XCB_MAP_NOTIFY:
        // Framed by now, if at all. The extents win over the frame window, which may hold
        // invisible borders.
        if (reinterpret_cast<const xcb_map_notify_event_t*>(event)->window != m_windowId)
            break;
        if (const auto extents = FrameExtents(m_connection, m_windowId, m_extentsAtom))
            FitNative(*extents);
        else
            FitFromTree(false);
        break;
    case XCB_CONFIGURE_NOTIFY:
        if (reinterpret_cast<const xcb_configure_notify_event_t*>(event)->window == m_frameId)
            FitFromTree(true);
        break;
    }
    return false;
}

void TFrameFit::FitFromTree(bool moved)
{
    const auto framed = FrameInTree(m_connection, m_windowId);
    if (!framed) {
        Done();
        return;
    }
    const auto asked = AskedCorner(NormalHints(m_connection, m_windowId));
    if (const auto frame = DrawnFrame(*framed, asked, moved))
        FitNative(*frame);
    else if (m_frameId == XCB_WINDOW_NONE) {
        // Until the manager has placed it; looked at again after selecting, so that no move is
        // missed.
        m_frameId = framed->window;
        const std::uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
        xcb_change_window_attributes(m_connection, m_frameId, XCB_CW_EVENT_MASK, &mask);
        FitFromTree(false);
    }
}

void TFrameFit::FitNative(const QMargins& frame)
{
    Done();
    if (frame.isNull())
        return;
    const qreal ratio = m_window.devicePixelRatio();
    const QSize wanted =
        QSize(qRound(m_outer.width() * ratio), qRound(m_outer.height() * ratio)).shrunkBy(frame);
    const QSize size = AllowedSize(NormalHints(m_connection, m_windowId), wanted);
    if (size.isEmpty())
        return;
    const std::uint32_t values[] = {std::uint32_t(size.width()), std::uint32_t(size.height())};
    xcb_configure_window(m_connection, m_windowId,
                         XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, values);
    xcb_flush(m_connection);
}

void TFrameFit::Done()
{
    if (m_done)
        return;
    m_done = true;
    if (m_connection)
        QCoreApplication::instance()->removeNativeEventFilter(this);
}
