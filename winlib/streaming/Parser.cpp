/*
 * Builds a tree of object nodes from the text by recursive descent with one token of lookahead.
 * Each method decides by the kind or text of m_token and consumes it through Take, which fetches
 * the next one, so on return m_token is the first token the method did not use. A token that does
 * not fit ends the whole parse with an error; no partial tree comes back.
 */
#include "winlib/streaming/Parser.h"
#include "winlib/streaming/Lexer.h"

namespace winlib {

namespace {

// Deeper nesting than any form needs; keeps a hostile text from exhausting the stack.
constexpr int MaxDepth = 32;

class TParser
{
public:
    explicit TParser(std::string_view text) : m_lexer(text), m_token(m_lexer.Next()) {}

    TObjectNode Document()
    {
        TObjectNode root = Object(1);
        if (m_token.Kind != TToken::TKind::End)
            Expected("the end of the text after the last 'end'");
        return root;
    }

private:
    using K = TToken::TKind;

    [[noreturn]] void Expected(const String& what) const
    {
        DescriptionError(m_token.Line, "expected " + what + ", found " + m_token.Describe());
    }

    bool IsSymbol(char c) const { return m_token.Kind == K::Symbol && m_token.Text[0] == c; }
    bool IsWord(const char* word) const { return m_token.Kind == K::Ident && m_token.Text == word; }

    // Refills the lookahead at once, so a malformed token raises its error when the token before
    // it is taken.
    TToken Take()
    {
        TToken taken = std::move(m_token);
        m_token = m_lexer.Next();
        return taken;
    }

    String Name(const char* what)
    {
        // The lexer delivers Font.Height as one identifier, so the dot is refused here for object,
        // class and set names. Property takes its name without this check and does allow dots.
        if (m_token.Kind != K::Ident || m_token.Text.find('.') != String::npos)
            Expected(what);
        return Take().Text;
    }

    void Symbol(char c, const String& what)
    {
        if (!IsSymbol(c))
            Expected(what);
        Take();
    }

    TObjectNode Object(int depth)
    {
        if (!IsWord("object"))
            Expected("'object'");
        // The root is level 1, so 32 nested levels pass and the 33rd is refused before its own
        // recursion goes further.
        if (depth > MaxDepth)
            DescriptionError(m_token.Line, "expected at most " + std::to_string(MaxDepth) +
                                               " levels of nested objects");
        TObjectNode node;
        node.Line = Take().Line;
        node.Name = Name("an object name after 'object'");
        Symbol(':', "':' after the object name");
        node.ClassName = Name("a class name after ':'");
        for (;;) {
            // Both keywords arrive as plain identifiers, so they must be tested before the
            // property branch. The match is case-sensitive.
            if (IsWord("end")) {
                Take();
                return node;
            }
            if (IsWord("object"))
                node.Children.push_back(Object(depth + 1));
            else if (m_token.Kind == K::Ident)
                node.Properties.push_back(Property());
            else
                Expected("a property, 'object' or 'end'");
        }
    }

    TPropertyNode Property()
    {
        TPropertyNode property;
        // Saved before Take replaces the token, so later errors about the value point to the line
        // of the property's name.
        property.Line = m_token.Line;
        property.Name = Take().Text;
        Symbol('=', "'=' after " + property.Name);
        property.Value = Value(property.Name);
        return property;
    }

    TValue Value(const String& property)
    {
        TValue value;
        switch (m_token.Kind) {
        case K::Integer:
            value.Kind = TValue::TKind::Integer;
            value.Integer = Take().Integer;
            return value;
        case K::String:
            value.Kind = TValue::TKind::String;
            value.Text = Take().Text;
            return value;
        case K::Ident:
            // Keeps a missing value, as in "Caption = end", from swallowing the keyword that
            // closes the object.
            if (IsWord("object") || IsWord("end"))
                break;
            value.Kind = TValue::TKind::Ident;
            value.Text = Take().Text;
            return value;
        case K::Symbol:
            if (!IsSymbol('['))
                break;
            Take();
            value.Kind = TValue::TKind::Set;
            // Only an empty set may close here; after a comma a name must follow, so [a,] fails.
            if (IsSymbol(']')) {
                Take();
                return value;
            }
            for (;;) {
                value.Items.push_back(Name("a name in the set"));
                if (IsSymbol(']')) {
                    Take();
                    return value;
                }
                Symbol(',', "',' or ']' in the set");
            }
        case K::End:
            break;
        }
        Expected("a value for " + property);
    }

    // Must stay declared before m_token, whose initialiser already reads from it.
    TLexer m_lexer;
    TToken m_token;
};

} // namespace

TObjectNode ParseFormDescription(std::string_view text)
{
    return TParser(text).Document();
}

} // namespace winlib
