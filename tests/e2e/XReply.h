#pragma once

// Xlib's header, with its macros: for the sources that talk to the server directly.
#include <X11/Xlib.h>

#include <memory>
#include <optional>
#include <vector>

namespace e2e {

// What Xlib hands over for the caller to free with XFree.
struct XFreeDeleter
{
    void operator()(void* p) const { XFree(p); }
};
template <class T>
using XReply = std::unique_ptr<T, XFreeDeleter>;

// A window property as the server sent it: no data when the window has none of that type.
struct XProperty
{
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    XReply<unsigned char> data;

    // The items of a property of format 32, which Xlib hands over as longs; else none.
    std::vector<long> Longs() const;
};

// Up to `length` 32-bit units of the property; `type` AnyPropertyType takes any.
XProperty GetProperty(Display* display, Window w, Atom name, long length, Atom type);

// A window's place in the tree: nothing once it has gone.
struct XTree
{
    Window root = 0;
    Window parent = 0;
    std::vector<Window> children;
};
std::optional<XTree> QueryTree(Display* display, Window w);

} // namespace e2e
