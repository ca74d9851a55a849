#pragma once

// The classes that stored descriptions can name. A control's unit registers its class when the
// program starts, so that the reader creates one by name without knowing it.

#include "winlib/sysutils/Exceptions.h"

#include <vector>

class TComponent;

namespace winlib {

struct TComponentClass
{
    String ClassName;
    TComponent* (*Create)(TComponent* Owner); // owned by Owner, which frees it
};

// True, so that a unit can register its class as it initialises a constant.
bool RegisterClass(const TComponentClass& componentClass);

template <class T>
bool RegisterClass(const char* className)
{
    return RegisterClass(
        {className, [](TComponent* owner) -> TComponent* { return new T(owner); }});
}

// The class registered by that name; null when there is none.
const TComponentClass* GetClass(const String& className);

// The names registered, in alphabetical order.
std::vector<String> RegisteredClassNames();

} // namespace winlib
