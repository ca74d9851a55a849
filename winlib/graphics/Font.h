/*
 * Describes a font as plain values. The setters store what they are given, without a range check
 * or a notification.
 */
#pragma once

#include "winlib/graphics/Color.h"
#include "winlib/sysutils/Exceptions.h"

// Each value is one bit, so styles combine with or: bold and underline give 5.
enum class TFontStyle
{
    fsBold = 1,
    fsItalic = 2,
    fsUnderline = 4,
    fsStrikeOut = 8,
};

constexpr int DEFAULT_CHARSET = 1;

class TFont
{
public:
    const String& Name() const { return m_name; }
    void SetName(const String& name) { m_name = name; }
    // Negative: the character height in pixels; positive: the cell height.
    int Height() const { return m_height; }
    void SetHeight(int height) { m_height = height; }
    int Charset() const { return m_charset; }
    void SetCharset(int charset) { m_charset = charset; }
    TColor Color() const { return m_color; }
    void SetColor(TColor color) { m_color = color; }
    int Style() const { return m_style; } // TFontStyle flags
    void SetStyle(int style) { m_style = style; }

private:
    String m_name = "MS Sans Serif";
    // Negative, so characters 11 pixels high.
    int m_height = -11;
    int m_charset = DEFAULT_CHARSET;
    // A system colour, resolved to RGB only by ColorToRGB.
    TColor m_color = clWindowText;
    int m_style = 0;
};
