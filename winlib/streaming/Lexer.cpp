/*
 * Cuts a form description into tokens, one for each call of Next, which skips blanks and comments
 * and then chooses a reader by the next character. The readers advance the shared position m_pos.
 * Only SkipSpaceAndComments counts lines, which suffices because no token spans a line break.
 * Every fault goes through Fail, which throws with the current line.
 */
#include "winlib/streaming/Lexer.h"
#include "winlib/streaming/FormTree.h"

#include <cctype>

namespace winlib {

namespace {

bool IsIdentStart(char c)
{
    // The cast matters: a negative char, such as a UTF-8 byte may be, is undefined for the ctype
    // functions.
    return std::isalpha(static_cast<unsigned char>(c)) || c == '_';
}

bool IsIdentChar(char c)
{
    return IsIdentStart(c) || std::isdigit(static_cast<unsigned char>(c));
}

// Expects a code already checked to be at most 0x10FFFF. The lead byte tells the length and each
// later byte carries six bits: 233 (0xE9) becomes C3 A9.
void AppendUtf8(String& out, std::uint32_t code)
{
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

} // namespace

String TToken::Describe() const
{
    switch (Kind) {
    case TKind::End:
        return "the end of the text";
    case TKind::Ident:
        return Text;
    case TKind::Integer:
        return std::to_string(Integer);
    case TKind::String:
        return "a string";
    case TKind::Symbol:
        return "'" + Text + "'";
    }
    // Reached only when Kind holds none of the listed values.
    return {};
}

char TLexer::Peek(std::size_t ahead) const
{
    // Past the end this gives '\0', which is no digit, letter or quote, so the scanning loops stop
    // there without a bounds test.
    return m_pos + ahead < m_text.size() ? m_text[m_pos + ahead] : '\0';
}

void TLexer::Fail(const String& expected) const
{
    DescriptionError(m_line, "expected " + expected);
}

void TLexer::SkipSpaceAndComments()
{
    while (m_pos < m_text.size()) {
        const char c = m_text[m_pos];
        if (c == '\n') {
            ++m_line;
            ++m_pos;
        } else if (c == ' ' || c == '\t' || c == '\r') {
            ++m_pos;
        } else if (c == '/' && Peek(1) == '/') {
            // The line break itself is left for the outer loop, which counts it.
            while (m_pos < m_text.size() && m_text[m_pos] != '\n')
                ++m_pos;
        } else {
            return;
        }
    }
}

TToken TLexer::Next()
{
    SkipSpaceAndComments();
    if (m_pos >= m_text.size())
        return TToken{TToken::TKind::End, {}, 0, m_line};
    const char c = m_text[m_pos];
    if (IsIdentStart(c))
        return ReadIdent();
    if (std::isdigit(static_cast<unsigned char>(c)) || c == '-' || c == '$')
        return ReadInteger();
    if (c == '\'' || c == '#')
        return ReadString();
    if (c == '=' || c == ':' || c == '[' || c == ']' || c == ',') {
        ++m_pos;
        return TToken{TToken::TKind::Symbol, String(1, c), 0, m_line};
    }
    Fail("a name, a number, a string or one of = : [ ] , but found '" + String(1, c) + "'");
}

TToken TLexer::ReadIdent()
{
    const std::size_t start = m_pos;
    // A dot belongs to the name only when another name part follows: Font.Height is one token, but
    // "Font." ends before the dot, which Next then refuses.
    while (IsIdentChar(Peek()) || (Peek() == '.' && IsIdentStart(Peek(1))))
        ++m_pos;
    return TToken{TToken::TKind::Ident, String(m_text.substr(start, m_pos - start)), 0, m_line};
}

TToken TLexer::ReadInteger()
{
    constexpr std::int64_t limit = INT64_C(1) << 40; // far beyond any property's range
    // The sign comes before the $, so -$1F reads as -31.
    const bool negative = Peek() == '-';
    if (negative)
        ++m_pos;
    const bool hex = Peek() == '$';
    if (hex)
        ++m_pos;
    const int base = hex ? 16 : 10;
    std::int64_t value = 0;
    std::size_t digits = 0;
    for (;; ++m_pos, ++digits) {
        const char d = Peek();
        int digit;
        if (std::isdigit(static_cast<unsigned char>(d)))
            digit = d - '0';
        else if (hex && std::isxdigit(static_cast<unsigned char>(d)))
            digit = std::tolower(static_cast<unsigned char>(d)) - 'a' + 10;
        else
            break;
        // The value is at most 2^40 before this step, so even a hexadecimal digit more cannot
        // overflow 64 bits before the limit test.
        value = value * base + digit;
        if (value > limit)
            Fail("a number of at most 12 digits");
    }
    if (digits == 0)
        Fail(hex ? "hexadecimal digits after $" : "digits after -");
    // Refuses 12abc instead of splitting it into a number and a name.
    if (IsIdentChar(Peek()))
        Fail("a space or symbol after the number");
    return TToken{TToken::TKind::Integer, {}, negative ? -value : value, m_line};
}

TToken TLexer::ReadString()
{
    // Quoted parts and character codes that touch are joined into one token: 'It''s'#33 gives
    // It's! while a space between two parts ends the first token.
    TToken token{TToken::TKind::String, {}, 0, m_line};
    for (;;) {
        if (Peek() == '\'') {
            ++m_pos;
            for (;;) {
                // The end is tested by position, since '\0' from Peek could also be a character of
                // the text.
                if (m_pos >= m_text.size() || Peek() == '\n')
                    Fail("a closing ' on the same line");
                // A doubled quote stands for one: the first is skipped and the second is appended
                // below.
                if (Peek() == '\'') {
                    if (Peek(1) != '\'')
                        break;
                    ++m_pos;
                }
                token.Text += m_text[m_pos++];
            }
            ++m_pos;
        } else if (Peek() == '#') {
            ++m_pos;
            std::uint32_t code = 0;
            std::size_t digits = 0;
            // Eight digits stay below 100000000, so the code cannot overflow 32 bits before its
            // range is tested.
            while (std::isdigit(static_cast<unsigned char>(Peek())) && digits < 8) {
                code = code * 10 + static_cast<std::uint32_t>(Peek() - '0');
                ++m_pos;
                ++digits;
            }
            // The range from 0xD800 to 0xDFFF holds surrogates, which are not characters and have
            // no valid UTF-8 form.
            if (digits == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
                Fail("a character code from #0 to #1114111 after #");
            AppendUtf8(token.Text, code);
        } else {
            return token;
        }
    }
}

} // namespace winlib
