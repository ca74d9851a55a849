/*
 * Converts the parsed values of properties to the types that components use, testing kind and
 * range before any narrowing cast. Names are looked up in constant tables that also supply the
 * wording of the errors, so a new table entry is both accepted and listed. A value that does not
 * fit ends in an error with the property's line, never in a default.
 */
#include "winlib/streaming/Reader.h"
#include "winlib/graphics/Font.h"

#include <climits>
#include <utility>

namespace winlib {

namespace {

const std::pair<const char*, TColor> ColorNames[] = {
    {"clBlack", clBlack},     {"clWhite", clWhite},   {"clBtnFace", clBtnFace},
    {"clBtnText", clBtnText}, {"clWindow", clWindow}, {"clWindowText", clWindowText},
};

const std::pair<const char*, int> CharsetNames[] = {
    {"ANSI_CHARSET", 0},
    {"DEFAULT_CHARSET", DEFAULT_CHARSET},
};

const std::pair<const char*, TFontStyle> FontStyleNames[] = {
    {"fsBold", TFontStyle::fsBold},
    {"fsItalic", TFontStyle::fsItalic},
    {"fsUnderline", TFontStyle::fsUnderline},
    {"fsStrikeOut", TFontStyle::fsStrikeOut},
};

// Returns a pointer rather than a value so that null can mean "not found": ANSI_CHARSET is found
// with the value 0. The loop binds by reference, so the pointer leads into the static table and
// stays valid after the return.
template <class T, std::size_t N>
const T* Find(const std::pair<const char*, T> (&table)[N], const String& name)
{
    for (const auto& [key, value] : table)
        if (name == key)
            return &value;
    return nullptr;
}

template <class T, std::size_t N>
String Names(const std::pair<const char*, T> (&table)[N])
{
    std::vector<String> names;
    for (const auto& entry : table)
        names.emplace_back(entry.first);
    return Alternatives(names);
}

// Words the value for an error message. Integers come out in decimal however they were written, so
// $FF is reported as 255.
String Describe(const TValue& value)
{
    switch (value.Kind) {
    case TValue::TKind::Integer:
        return std::to_string(value.Integer);
    case TValue::TKind::String:
        return "'" + value.Text + "'";
    case TValue::TKind::Ident:
        return value.Text;
    case TValue::TKind::Set:
        return "a set";
    }
    return {};
}

} // namespace

void TReader::Expected(const TPropertyNode& property, const String& what) const
{
    DescriptionError(property.Line, "expected " + what + " for " + property.Name + ", found " +
                                        Describe(property.Value));
}

int TReader::ReadInteger(const TPropertyNode& property, int min, int max) const
{
    const TValue& v = property.Value;
    // The range test comes before the cast, so a number too large for int is refused instead of
    // wrapping.
    if (v.Kind != TValue::TKind::Integer || v.Integer < min || v.Integer > max)
        Expected(property, "an integer from " + std::to_string(min) + " to " + std::to_string(max));
    return static_cast<int>(v.Integer);
}

bool TReader::ReadBoolean(const TPropertyNode& property) const
{
    const TValue& v = property.Value;
    // The comparison is case-sensitive: "true" is refused.
    if (v.Kind != TValue::TKind::Ident || (v.Text != "True" && v.Text != "False"))
        Expected(property, "True or False");
    return v.Text == "True";
}

String TReader::ReadString(const TPropertyNode& property) const
{
    if (property.Value.Kind != TValue::TKind::String)
        Expected(property, "a string");
    return property.Value.Text;
}

TColor TReader::ReadColor(const TPropertyNode& property) const
{
    const TValue& v = property.Value;
    // An unknown name falls through to the test below, which fails on its kind and lists the known
    // names.
    if (v.Kind == TValue::TKind::Ident)
        if (const TColor* color = Find(ColorNames, v.Text))
            return *color;
    // The range spans both the signed and the unsigned reading of 32 bits. Through the cast to
    // uint32_t, -1 and 4294967295 give the same colour.
    if (v.Kind != TValue::TKind::Integer || v.Integer < INT_MIN || v.Integer > 0xFFFFFFFFLL)
        Expected(property, "a colour number or " + Names(ColorNames));
    return static_cast<TColor>(static_cast<std::uint32_t>(v.Integer));
}

int TReader::ReadCharset(const TPropertyNode& property) const
{
    const TValue& v = property.Value;
    if (v.Kind == TValue::TKind::Ident)
        if (const int* charset = Find(CharsetNames, v.Text))
            return *charset;
    if (v.Kind != TValue::TKind::Integer || v.Integer < 0 || v.Integer > 255)
        Expected(property, "a character set from 0 to 255 or " + Names(CharsetNames));
    return static_cast<int>(v.Integer);
}

int TReader::ReadFontStyle(const TPropertyNode& property) const
{
    const TValue& v = property.Value;
    if (v.Kind != TValue::TKind::Set)
        Expected(property, "a set of " + Names(FontStyleNames));
    // An empty set yields 0. Flags are joined with OR, so order and repeats make no difference:
    // [fsBold, fsBold] equals [fsBold].
    int style = 0;
    for (const String& item : v.Items) {
        const TFontStyle* flag = Find(FontStyleNames, item);
        // Reports the item itself; Expected would describe the value only as "a set".
        if (!flag)
            DescriptionError(property.Line, "expected " + Names(FontStyleNames) + " in " +
                                                property.Name + ", found " + item);
        style |= static_cast<int>(*flag);
    }
    return style;
}

TNotifyEvent TReader::ReadMethod(const TPropertyNode& property) const
{
    const TValue& v = property.Value;
    TNotifyEvent method;
    // m_findMethod is tested first because calling an empty std::function throws bad_function_call
    // instead of the description's error.
    if (v.Kind == TValue::TKind::Ident && m_findMethod)
        method = m_findMethod(v.Text);
    // Catches three cases at once: a value that is not a name, no lookup function, and a lookup
    // that returned an empty handler. The caller therefore always gets a handler it can call.
    if (!method)
        Expected(property, "a published method of " + m_rootClassName);
    return method;
}

} // namespace winlib
