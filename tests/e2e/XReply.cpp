/*
 * Turns two raw Xlib queries into plain values: each buffer Xlib allocates gets an owner that
 * frees it, and a failed query gives an empty result.
 */
#include "XReply.h"

namespace e2e {

std::vector<long> XProperty::Longs() const
{
    if (!data || format != 32)
        return {};
    // Xlib stores format 32 items as C longs, 8 bytes each on 64-bit Linux.
    const auto* values = reinterpret_cast<const long*>(data.get());
    return {values, values + count};
}

XProperty GetProperty(Display* display, Window w, Atom name, long length, Atom type)
{
    XProperty p;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    const int status = XGetWindowProperty(display, w, name, 0, length, False, type, &p.type,
                                          &p.format, &p.count, &after, &data);
    // Owned before the status check, so the early return frees it too.
    p.data.reset(data);
    if (status != Success)
        return {};
    return p;
}

std::optional<XTree> QueryTree(Display* display, Window w)
{
    XTree tree;
    Window* children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, w, &tree.root, &tree.parent, &children, &count))
        return std::nullopt;
    const XReply<Window> owned(children);
    tree.children.assign(children, children + count);
    return tree;
}

} // namespace e2e
