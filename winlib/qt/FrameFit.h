#pragma once

#include <QAbstractNativeEventFilter>
#include <QMargins>
#include <QPoint>
#include <QSize>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

class QWidget;
struct xcb_connection_t;

namespace winlib {

using TNormalHints = std::array<std::int32_t, 18>; // WM_NORMAL_HINTS, as ICCCM lays them out

// Gives a top-level window the outer size it was laid out with, frame included, and keeps it
// while the window manager builds the frame, until the window has settled.
//
// On X11 the fit follows what the frame is made of, from the time the window maps: the manager's
// _NET_FRAME_EXTENTS and the frame window around the client. Whenever either changes, the client
// size is worked out afresh from the target outer size, in physical pixels, and asked for only if
// the client has another; so a repeated fit asks for nothing. Extents that are less than the
// frame window leave out what the manager does not draw. Extents that equal it, or the frame
// window where there are none, may hold a shadow (weston's): what the frame window holds beyond
// the corner where the manager put the frame at the asked position, the same all round. That is
// known once the manager has placed the frame window, and not fitted to before. Nor is a client
// that has a new size in a frame window that has kept its own: weston fits its frame to the client
// only when it next draws.
// Managers do all this in any order: fluxbox on a busy machine maps the window before it publishes
// its extents, while its frame is still being built; weston places its frame window only after
// mapping the client, and publishes extents that hold its shadow.
//
// The window has settled once the client has the size worked out from a finished frame: the
// extents published where the manager lists them in _NET_SUPPORTED, and equal to what the frame
// window holds around the client. The fit then stops listening. It stops too as soon as the
// window is maximised or full screen. It never moves the window, and asks for a size only when
// the frame has changed, so a size that the user or the manager chooses stays.
// Elsewhere the platform's own frame margins tell once the window is shown.
class TFrameFit : public QAbstractNativeEventFilter
{
public:
    // Before the window is shown; outer is in device-independent pixels.
    TFrameFit(QWidget& window, QSize outer);
    ~TFrameFit() override;
    TFrameFit(const TFrameFit&) = delete;
    TFrameFit& operator=(const TFrameFit&) = delete;

    void Shown();

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    // Looks at the frame as it stands now and asks for the client size that it calls for.
    void Follow();
    // The client size that gives the target outer size around this frame, as the window's size
    // hints allow it.
    QSize ClientSizeWithin(const QMargins& frame, const std::optional<TNormalHints>& hints) const;
    void Done();

    struct TAtoms
    {
        unsigned extents, state, maximizedVert, maximizedHorz, fullScreen, supported, check;
    };

    QWidget& m_window;
    QSize m_outer;
    xcb_connection_t* m_connection = nullptr;
    unsigned m_windowId = 0;
    unsigned m_root = 0;
    TAtoms m_atoms{};
    std::vector<unsigned> m_watched; // the client's ancestors, whose changes are listened to
    bool m_mapped = false;
    bool m_extentsPromised = false; // the manager lists _NET_FRAME_EXTENTS as supported
    unsigned m_frameId = 0;         // the frame window last seen around the client
    std::optional<QPoint> m_frameFirstAt;
    QSize m_lastClientSize; // the client and its frame window when the frame was last looked at
    QSize m_lastFrameSize;
    std::optional<int> m_shadow;  // known once the manager has placed the frame window
    std::optional<QSize> m_asked; // the client size last asked for
    bool m_done = false;
};

} // namespace winlib
