#pragma once

#include "winlib/sysutils/Exceptions.h"

#include <cstdint>
#include <string_view>

namespace winlib {

struct TToken
{
    enum class TKind
    {
        End,
        Ident,   // letters, digits, underscores and inner dots: Font.Height
        Integer, // decimal, or hexadecimal after $
        String,  // 'quoted', '' for a quote, #nnn for a character code, pieces joined
        Symbol,  // = : [ ] ,
    };
    TKind Kind = TKind::End;
    String Text;
    std::int64_t Integer = 0;
    int Line = 1;

    String Describe() const;
};

// Splits a form description into tokens; // starts a comment that runs to the end of the line.
class TLexer
{
public:
    explicit TLexer(std::string_view text) : m_text(text) {}

    TToken Next();

private:
    [[noreturn]] void Fail(const String& expected) const;
    char Peek(std::size_t ahead = 0) const;
    void SkipSpaceAndComments();
    TToken ReadIdent();
    TToken ReadInteger();
    TToken ReadString();

    std::string_view m_text;
    std::size_t m_pos = 0;
    int m_line = 1;
};

} // namespace winlib
