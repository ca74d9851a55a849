#include "winlib/qt/FontBridge.h"

#include <QFontMetrics>

#include <algorithm>

QFont winlib::ToQFont(const TFontSpec& font)
{
    QFont qt(QString::fromStdString(font.Name));
    // A cell height includes the internal leading, which this font has none of to speak of.
    qt.setPixelSize(font.Height < 0 ? -font.Height : std::max(font.Height, 1));
    qt.setBold(font.Bold);
    qt.setItalic(font.Italic);
    qt.setUnderline(font.Underline);
    qt.setStrikeOut(font.StrikeOut);
    return qt;
}

int winlib::TextHeight(const TFontSpec& font)
{
    return QFontMetrics(ToQFont(font)).height();
}
