#include "winlib/graphics/FontBridge.h"

QFont winlib::ToQFont(const TFont& font)
{
    QFont qt(QString::fromStdString(font.Name()));
    // A cell height includes the internal leading, which this font has none of to speak of.
    qt.setPixelSize(font.Height() < 0 ? -font.Height() : std::max(font.Height(), 1));
    qt.setBold(font.Style() & static_cast<int>(TFontStyle::fsBold));
    qt.setItalic(font.Style() & static_cast<int>(TFontStyle::fsItalic));
    qt.setUnderline(font.Style() & static_cast<int>(TFontStyle::fsUnderline));
    qt.setStrikeOut(font.Style() & static_cast<int>(TFontStyle::fsStrikeOut));
    return qt;
}
