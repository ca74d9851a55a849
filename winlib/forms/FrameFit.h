#pragma once

#include <QAbstractNativeEventFilter>
#include <QSize>

class QMargins;
class QWidget;
struct xcb_connection_t;

// Gives a top-level window the outer size it was laid out with, frame included, as soon as the
// window system tells how large the frame is. It fits once: a window manager that sizes the
// window back, or a user who resizes it, is left alone.
//
// On X11 the answer comes when the window maps: the window manager's _NET_FRAME_EXTENTS, or,
// from a manager that publishes none, the frame window around the client. The fit there is made
// in physical pixels, so that a scaled screen gets the outer size exactly.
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
    // moved: the manager has just moved or sized the frame window.
    void FitFromTree(bool moved);
    void FitNative(const QMargins& frame);
    void Done();

    QWidget& m_window;
    QSize m_outer;
    xcb_connection_t* m_connection = nullptr;
    unsigned m_windowId = 0;
    unsigned m_extentsAtom = 0;
    unsigned m_frameId = 0; // the frame window, while waiting for it to be placed
    bool m_done = false;
};
