#pragma once

#include "tests/reference/Picture.h"

// The main window as its stored description lays it out: the window's outer rectangle on the
// screen, frame included, and the controls in its client area.
namespace reference::layout {

constexpr const char* kTitle = "Pixarta III.";
constexpr Rect kWindow{250, 170, 606, 548};
constexpr Rect kImage1{0, 56, 289, 449};
constexpr Rect kImage2{296, 56, 289, 449};
constexpr Rect kZmensi{8, 24, 75, 25};   // Button1
constexpr Rect kFilter{128, 24, 75, 25}; // Button2

} // namespace reference::layout
