/*
 * Keeps the component classes in one vector sorted by name, so listing the names needs no sort.
 */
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
    // Finds the first name not less than the new one: either the same name, whose entry is then
    // replaced, or the place where inserting keeps the order.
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
    // The pointer returned leads into the vector, so it must not be kept across a later
    // registration.
    for (const TComponentClass& c : Registered())
        if (c.ClassName == className)
            return &c;
    return nullptr;
}

std::vector<String> RegisteredClassNames()
{
    std::vector<String> names;
    for (const TComponentClass& c : Registered())
        names.push_back(c.ClassName);
    return names;
}

} // namespace winlib
