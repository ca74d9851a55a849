#include "winlib/qt/FrameFit.h"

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
#include <utility>
#include <vector>

namespace winlib {

namespace {

struct FreeReply
{
    void operator()(void* reply) const { std::free(reply); }
};
template <class T>
using Reply = std::unique_ptr<T, FreeReply>;

template <std::size_t N>
std::array<xcb_atom_t, N> Atoms(xcb_connection_t* c, const char* const (&names)[N])
{
    std::array<xcb_intern_atom_cookie_t, N> asked{};
    for (std::size_t i = 0; i < N; ++i)
        asked[i] = xcb_intern_atom(c, 0, std::strlen(names[i]), names[i]);
    std::array<xcb_atom_t, N> atoms{};
    for (std::size_t i = 0; i < N; ++i) {
        const Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(c, asked[i], nullptr));
        atoms[i] = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    }
    return atoms;
}

// A request sent now and its reply read later: requests sent together take one round trip to the
// server, where each read after its own request takes one of its own. A reply never read is
// discarded, as xcb would otherwise keep it.
template <class T, class Cookie>
class TAsked
{
public:
    using TRead = T* (*)(xcb_connection_t*, Cookie, xcb_generic_error_t**);
    TAsked(xcb_connection_t* c, Cookie cookie, TRead read) : m_c(c), m_cookie(cookie), m_read(read)
    {
    }
    ~TAsked()
    {
        if (m_c)
            xcb_discard_reply(m_c, m_cookie.sequence);
    }
    TAsked(const TAsked&) = delete;
    TAsked& operator=(const TAsked&) = delete;

    Reply<T> Take() { return Reply<T>(m_read(std::exchange(m_c, nullptr), m_cookie, nullptr)); }

private:
    xcb_connection_t* m_c;
    Cookie m_cookie;
    TRead m_read;
};

using TPropertyAsked = TAsked<xcb_get_property_reply_t, xcb_get_property_cookie_t>;

TPropertyAsked AskProperty(xcb_connection_t* c, xcb_window_t w, xcb_atom_t property,
                           xcb_atom_t type, std::uint32_t length)
{
    return {c, xcb_get_property(c, 0, w, property, type, 0, length), &xcb_get_property_reply};
}

// A property's 32-bit values; none where it is missing or of another format.
std::vector<std::uint32_t> Values32(TPropertyAsked& asked)
{
    const auto reply = asked.Take();
    if (!reply || reply->format != 32)
        return {};
    const auto* values = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
    return {values, values + xcb_get_property_value_length(reply.get()) / 4};
}

// _NET_FRAME_EXTENTS as the window manager published it: left, right, top, bottom.
TPropertyAsked AskFrameExtents(xcb_connection_t* c, xcb_window_t w, xcb_atom_t extents)
{
    return AskProperty(c, w, extents, XCB_ATOM_CARDINAL, 4);
}

std::optional<QMargins> FrameExtents(TPropertyAsked& asked)
{
    const std::vector<std::uint32_t> v = Values32(asked);
    if (v.size() != 4)
        return std::nullopt;
    return QMargins(int(v[0]), int(v[2]), int(v[1]), int(v[3]));
}

TPropertyAsked AskAtomList(xcb_connection_t* c, xcb_window_t w, xcb_atom_t property)
{
    return AskProperty(c, w, property, XCB_ATOM_ATOM, 4096);
}

std::vector<xcb_atom_t> AtomList(TPropertyAsked& asked)
{
    return Values32(asked);
}

TPropertyAsked AskWindowProperty(xcb_connection_t* c, xcb_window_t w, xcb_atom_t property)
{
    return AskProperty(c, w, property, XCB_ATOM_WINDOW, 1);
}

std::optional<xcb_window_t> WindowProperty(TPropertyAsked& asked)
{
    const std::vector<std::uint32_t> v = Values32(asked);
    if (v.size() != 1)
        return std::nullopt;
    return v[0];
}

// Whether a live EWMH window manager says that it publishes _NET_FRAME_EXTENTS. A manager that
// has gone leaves its properties on the root; its check window goes with it.
bool ExtentsPromised(xcb_connection_t* c, xcb_window_t root, xcb_atom_t check, xcb_atom_t supported,
                     xcb_atom_t extents)
{
    TPropertyAsked managerAsked = AskWindowProperty(c, root, check);
    TPropertyAsked supportedAsked = AskAtomList(c, root, supported);
    const auto manager = WindowProperty(managerAsked);
    if (!manager)
        return false;
    TPropertyAsked checkAsked = AskWindowProperty(c, *manager, check);
    if (WindowProperty(checkAsked) != manager)
        return false;
    const std::vector<xcb_atom_t> atoms = AtomList(supportedAsked);
    return std::find(atoms.begin(), atoms.end(), extents) != atoms.end();
}

// The client on the root and, once a window manager has framed it, the frame window: the
// client's ancestor that is a child of the root, and where it stands.
struct TTree
{
    xcb_window_t root = XCB_WINDOW_NONE;
    QRect client;
    xcb_window_t frameWindow = XCB_WINDOW_NONE;
    QRect frame;
};

using TTreeAsked = TAsked<xcb_query_tree_reply_t, xcb_query_tree_cookie_t>;

TTreeAsked AskTree(xcb_connection_t* c, xcb_window_t w)
{
    return {c, xcb_query_tree(c, w), &xcb_query_tree_reply};
}

// Each ancestor is handed to watch before its geometry is read, so that a change after the
// reading is told by an event. asked is the client's own tree, asked for already.
template <class Watch>
std::optional<TTree> TreeOf(xcb_connection_t* c, xcb_window_t client, TTreeAsked& asked,
                            Watch watch)
{
    TTree tree;
    xcb_window_t top = client;
    for (Reply<xcb_query_tree_reply_t> reply = asked.Take();; reply = AskTree(c, top).Take()) {
        if (!reply)
            return std::nullopt;
        tree.root = reply->root;
        if (reply->parent == reply->root || reply->parent == XCB_WINDOW_NONE)
            break;
        top = reply->parent;
        watch(top);
    }
    using TGeometryAsked = TAsked<xcb_get_geometry_reply_t, xcb_get_geometry_cookie_t>;
    TGeometryAsked innerAsked(c, xcb_get_geometry(c, client), &xcb_get_geometry_reply);
    TAsked atAsked(c, xcb_translate_coordinates(c, client, tree.root, 0, 0),
                   &xcb_translate_coordinates_reply);
    std::optional<TGeometryAsked> outerAsked;
    if (top != client)
        outerAsked.emplace(c, xcb_get_geometry(c, top), &xcb_get_geometry_reply);
    const auto inner = innerAsked.Take();
    const auto at = atAsked.Take();
    if (!inner || !at)
        return std::nullopt;
    tree.client = QRect(at->dst_x, at->dst_y, inner->width, inner->height);
    if (!outerAsked)
        return tree;
    const auto outer = outerAsked->Take();
    if (!outer)
        return std::nullopt;
    const int border = 2 * outer->border_width;
    tree.frameWindow = top;
    tree.frame = QRect(outer->x, outer->y, outer->width + border, outer->height + border);
    return tree;
}

// How far the frame window reaches beyond the client on each side.
QMargins AroundClient(const TTree& tree)
{
    const QRect &f = tree.frame, &c = tree.client;
    return {c.left() - f.left(), c.top() - f.top(), f.right() - c.right(), f.bottom() - c.bottom()};
}

// A frame window may reach further than the frame that the manager draws, with a shadow
// (weston's): where the manager has put the frame's corner at the position the window asked for,
// as NorthWest gravity says, what the frame window holds beyond that corner is such a margin,
// the same all round. Nothing while the frame window stands elsewhere.
std::optional<int> ShadowBeyond(const TTree& tree, QPoint asked)
{
    const QPoint beyond = asked - tree.frame.topLeft();
    const QMargins around = AroundClient(tree);
    if (beyond.x() != beyond.y() || beyond.x() < 0 ||
        std::min({around.left(), around.top(), around.right(), around.bottom()}) < beyond.x())
        return std::nullopt;
    return beyond.x();
}

TPropertyAsked AskNormalHints(xcb_connection_t* c, xcb_window_t w)
{
    return AskProperty(c, w, XCB_ATOM_WM_NORMAL_HINTS, XCB_ATOM_WM_SIZE_HINTS, 18);
}

std::optional<TNormalHints> NormalHints(TPropertyAsked& asked)
{
    const std::vector<std::uint32_t> v = Values32(asked);
    TNormalHints hints;
    if (v.size() < hints.size())
        return std::nullopt;
    std::transform(v.begin(), v.begin() + hints.size(), hints.begin(),
                   [](std::uint32_t value) { return static_cast<std::int32_t>(value); });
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
    // Asked for at once, the root and the atoms take one round trip.
    TTreeAsked treeAsked = AskTree(m_connection, m_windowId);
    const auto atoms =
        Atoms(m_connection, {"_NET_FRAME_EXTENTS", "_NET_WM_STATE", "_NET_WM_STATE_MAXIMIZED_VERT",
                             "_NET_WM_STATE_MAXIMIZED_HORZ", "_NET_WM_STATE_FULLSCREEN",
                             "_NET_SUPPORTED", "_NET_SUPPORTING_WM_CHECK"});
    m_atoms = {atoms[0], atoms[1], atoms[2], atoms[3], atoms[4], atoms[5], atoms[6]};
    if (const auto tree = treeAsked.Take())
        m_root = tree->root;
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
    const auto watched = [&](xcb_window_t w) {
        return w == m_windowId ||
               std::find(m_watched.begin(), m_watched.end(), w) != m_watched.end();
    };
    switch (event->response_type & 0x7F) {
    case XCB_MAP_NOTIFY:
        if (reinterpret_cast<const xcb_map_notify_event_t*>(event)->window != m_windowId)
            break;
        // Framed by now, if at all.
        m_mapped = true;
        m_extentsPromised = ExtentsPromised(m_connection, m_root, m_atoms.check, m_atoms.supported,
                                            m_atoms.extents);
        Follow();
        break;
    case XCB_UNMAP_NOTIFY:
        if (reinterpret_cast<const xcb_unmap_notify_event_t*>(event)->window == m_windowId)
            m_mapped = false;
        break;
    case XCB_REPARENT_NOTIFY:
        if (reinterpret_cast<const xcb_reparent_notify_event_t*>(event)->window == m_windowId)
            Follow();
        break;
    case XCB_CONFIGURE_NOTIFY:
        if (watched(reinterpret_cast<const xcb_configure_notify_event_t*>(event)->window))
            Follow();
        break;
    case XCB_PROPERTY_NOTIFY: {
        const auto* changed = reinterpret_cast<const xcb_property_notify_event_t*>(event);
        if (changed->window == m_windowId &&
            (changed->atom == m_atoms.extents || changed->atom == m_atoms.state))
            Follow();
        break;
    }
    }
    return false;
}

void TFrameFit::Follow()
{
    if (m_done || !m_mapped)
        return;
    // What the client alone tells is asked for at once.
    TPropertyAsked stateAsked = AskAtomList(m_connection, m_windowId, m_atoms.state);
    TPropertyAsked extentsAsked = AskFrameExtents(m_connection, m_windowId, m_atoms.extents);
    TPropertyAsked hintsAsked = AskNormalHints(m_connection, m_windowId);
    TTreeAsked treeAsked = AskTree(m_connection, m_windowId);
    // Maximised or full screen, the size is the manager's.
    for (const xcb_atom_t state : AtomList(stateAsked))
        if (state == m_atoms.maximizedVert || state == m_atoms.maximizedHorz ||
            state == m_atoms.fullScreen) {
            Done();
            return;
        }
    const auto tree = TreeOf(m_connection, m_windowId, treeAsked, [&](xcb_window_t ancestor) {
        if (std::find(m_watched.begin(), m_watched.end(), ancestor) != m_watched.end())
            return;
        m_watched.push_back(ancestor);
        const std::uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
        xcb_change_window_attributes(m_connection, ancestor, XCB_CW_EVENT_MASK, &mask);
    });
    if (!tree)
        return; // the window is going, or being framed anew: an event follows
    const auto extents = FrameExtents(extentsAsked);
    const bool framed = tree->frameWindow != XCB_WINDOW_NONE;
    if (!framed && !extents) {
        if (!m_extentsPromised)
            Done(); // no manager frames the window
        return;
    }
    const auto hints = NormalHints(hintsAsked);

    // The frame that the manager draws. Extents that are less than its frame window holds leave
    // out what is not drawn already; extents that cover it whole, and the frame window where
    // there are none, hold a shadow too, told once the manager has placed the frame window.
    QMargins frame = extents.value_or(QMargins());
    bool finished = extents.has_value() || !m_extentsPromised;
    if (framed) {
        if (tree->frameWindow != m_frameId) {
            m_frameId = tree->frameWindow;
            m_frameFirstAt = tree->frame.topLeft();
            m_shadow.reset();
        } else if (tree->client.size() != m_lastClientSize &&
                   tree->frame.size() == m_lastFrameSize) {
            // A client of a new size in a frame window that has kept its own: the manager has yet
            // to fit its frame (weston does when it next draws), and an event tells when it has.
            // What the frame window holds around the client means nothing until then.
            return;
        }
        m_lastClientSize = tree->client.size();
        m_lastFrameSize = tree->frame.size();
        const QMargins around = AroundClient(*tree);
        if (!extents || *extents == around) {
            if (const auto asked = AskedCorner(hints); !asked)
                m_shadow = 0;
            else if (const auto shadow = ShadowBeyond(*tree, *asked))
                m_shadow = shadow;
            else if (!m_shadow && tree->frame.topLeft() != m_frameFirstAt)
                m_shadow = 0; // the manager has placed it elsewhere
            if (!m_shadow)
                return;
            frame = around - QMargins(*m_shadow, *m_shadow, *m_shadow, *m_shadow);
        } else {
            finished = false; // the frame window may still be growing to what the extents say
        }
    }

    const QSize wanted = ClientSizeWithin(frame, hints);
    if (wanted.isEmpty()) {
        Done();
        return;
    }
    if (tree->client.size() == wanted) {
        if (finished)
            Done();
        return;
    }
    // Asked for already: the manager has not got to it yet, or keeps another size.
    if (m_asked == wanted)
        return;
    m_asked = wanted;
    const std::uint32_t values[] = {std::uint32_t(wanted.width()), std::uint32_t(wanted.height())};
    xcb_configure_window(m_connection, m_windowId,
                         XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, values);
    xcb_flush(m_connection);
}

QSize TFrameFit::ClientSizeWithin(const QMargins& frame,
                                  const std::optional<TNormalHints>& hints) const
{
    const qreal ratio = m_window.devicePixelRatio();
    const QSize outer(qRound(m_outer.width() * ratio), qRound(m_outer.height() * ratio));
    return AllowedSize(hints, outer.shrunkBy(frame));
}

void TFrameFit::Done()
{
    if (m_done)
        return;
    m_done = true;
    if (m_connection)
        QCoreApplication::instance()->removeNativeEventFilter(this);
}

} // namespace winlib
