#include "winlib/classes/ClassRegistry.h"

#include <algorithm>
#include <vector>

namespace winlib {

namespace {

// Made on first use: units register from their static initialisers, in no fixed order.
std::vector<TComponentClass>& Registered()
{
    static std::vector<TComponentClass> classes;
    return classes;
}

} // namespace

bool RegisterClass(const TComponentClass& componentClass)
{
    std::vector<TComponentClass>& classes = Registered();
    const auto at = std::lower_bound(
        classes.begin(), classes.end(), componentClass.ClassName,
        [](const TComponentClass& c, const String& name) { return c.ClassName < name; });
    if (at != classes.end() && at->ClassName == componentClass.ClassName)
        *at = componentClass;
    else
        classes.insert(at, componentClass);
    return true;
}

const TComponentClass* GetClass(const String& className)
{
    for (const TComponentClass& c : Registered())
        if (c.ClassName == className)
            return &c;
    return nullptr;
}

String RegisteredClassNames()
{
    const std::vector<TComponentClass>& classes = Registered();
    String names;
    for (std::size_t i = 0; i < classes.size(); ++i)
        names += (i == 0 ? "" : i + 1 == classes.size() ? " or " : ", ") + classes[i].ClassName;
    return names;
}

} // namespace winlib
