#pragma once

#include "winlib/graphics/Color.h"
#include "winlib/streaming/FormTree.h"
#include "winlib/sysutils/Object.h"

#include <climits>
#include <functional>

namespace winlib {

// The typed values of a stored description's properties, for the components' ReadProperty. A
// fault raises the Exception of the description, which names the line and what was expected.
// The reader knows no component: method names are bound by what the description's root hands in.
class TReader
{
public:
    // The handler that a method name binds to; empty when the root publishes no such method.
    using TFindMethod = std::function<TNotifyEvent(const String& name)>;

    TReader(String rootClassName, TFindMethod findMethod)
        : m_rootClassName(std::move(rootClassName)), m_findMethod(std::move(findMethod))
    {
    }

    // The class that the description's root object must name.
    const String& RootClassName() const { return m_rootClassName; }

    int ReadInteger(const TPropertyNode& property, int min = INT_MIN, int max = INT_MAX) const;
    // Positions and sizes of windows and controls keep to the window system's 16-bit range, so
    // that far edges, frames and rescaled bounds stay representable.
    int ReadPosition(const TPropertyNode& property) const
    {
        return ReadInteger(property, -32768, 32767);
    }
    int ReadSize(const TPropertyNode& property) const { return ReadInteger(property, 0, 32767); }
    bool ReadBoolean(const TPropertyNode& property) const;
    String ReadString(const TPropertyNode& property) const;
    TColor ReadColor(const TPropertyNode& property) const;
    int ReadCharset(const TPropertyNode& property) const;
    int ReadFontStyle(const TPropertyNode& property) const;
    TNotifyEvent ReadMethod(const TPropertyNode& property) const;

private:
    [[noreturn]] void Expected(const TPropertyNode& property, const String& what) const;

    String m_rootClassName;
    TFindMethod m_findMethod;
};

} // namespace winlib
