#pragma once

// The drawing services fail as the system's do, with a null handle and the text of the last
// error. Here, and only here, the library turns that into its exception.

#include "winlib/gdi/Gdi.h"
#include "winlib/sysutils/Exceptions.h"

namespace winlib {

// EOutOfResources with the system's reason, or "Out of system resources" when it gives none.
[[noreturn]] inline void GDIError()
{
    const std::string& reason = GetLastErrorText();
    throw EOutOfResources(reason.empty() ? "Out of system resources" : reason);
}

// The handle, when the call that made it succeeded.
template <class THandle>
THandle GDICheck(THandle handle)
{
    if (!handle)
        GDIError();
    return handle;
}

} // namespace winlib
