#pragma once

#include "winlib/sysutils/Exceptions.h"

#include <cstdint>
#include <vector>

namespace winlib {

// A stored form description once parsed: objects with their properties and nested objects.

struct TValue
{
    enum class TKind
    {
        Integer,
        String,
        Ident,
        Set,
    };
    TKind Kind = TKind::Integer;
    std::int64_t Integer = 0;
    String Text;               // a string's text or an identifier
    std::vector<String> Items; // a set's identifiers
};

struct TPropertyNode
{
    String Name; // dotted for nested properties: Font.Height
    int Line = 0;
    TValue Value;
};

struct TObjectNode
{
    String Name;
    String ClassName;
    int Line = 0;
    std::vector<TPropertyNode> Properties;
    std::vector<TObjectNode> Children;
};

// Raises the fault of a description: the line, then what was expected.
[[noreturn]] void DescriptionError(int line, const String& text);

// Names as a fault lists what it expected: "A", "A or B", "A, B or C".
String Alternatives(const std::vector<String>& names);

} // namespace winlib
