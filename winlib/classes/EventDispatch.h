#pragma once

namespace winlib {

// What meets an exception that escapes an event handler: the application object installs its
// own (TApplication::HandleException), which shows the error; without one it goes on to the
// caller.
extern void (*ApplicationHandleException)();

// Runs an event handler so that no exception leaves it while an application handles them.
template <class F>
void DispatchEvent(F&& handler)
{
    try {
        handler();
    } catch (...) {
        if (!ApplicationHandleException)
            throw;
        ApplicationHandleException();
    }
}

} // namespace winlib
