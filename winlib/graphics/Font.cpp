#include "winlib/graphics/Font.h"

#include <QFont>

QFont TFont::ToQFont() const
{
    QFont font(QString::fromStdString(m_name));
    // A cell height includes the internal leading, which this font has none of to speak of.
    font.setPixelSize(m_height < 0 ? -m_height : std::max(m_height, 1));
    font.setBold(m_style & static_cast<int>(TFontStyle::fsBold));
    font.setItalic(m_style & static_cast<int>(TFontStyle::fsItalic));
    font.setUnderline(m_style & static_cast<int>(TFontStyle::fsUnderline));
    font.setStrikeOut(m_style & static_cast<int>(TFontStyle::fsStrikeOut));
    return font;
}
