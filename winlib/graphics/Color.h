#pragma once

#include "winlib/gdi/Gdi.h"

#include <cstdint>

// 0x00BBGGRR when non-negative; a negative value names a system colour by its low byte.
using TColor = std::int32_t;

constexpr TColor SystemColor(int index)
{
    return static_cast<TColor>(0x80000000u | static_cast<std::uint32_t>(index));
}

constexpr TColor clBlack = 0x000000;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clWindow = SystemColor(COLOR_WINDOW);
constexpr TColor clWindowText = SystemColor(COLOR_WINDOWTEXT);
constexpr TColor clBtnFace = SystemColor(COLOR_BTNFACE);
constexpr TColor clBtnText = SystemColor(COLOR_BTNTEXT);

inline COLORREF ColorToRGB(TColor color)
{
    return color < 0 ? GetSysColor(color & 0xFF) : static_cast<COLORREF>(color);
}
