/*
 * Starts null, so DispatchEvent rethrows until a handler is installed.
 */
#include "winlib/classes/EventDispatch.h"

void (*winlib::ApplicationHandleException)() = nullptr;
