#pragma once

// The window library's own bridge from bitmaps to Qt painting; not for programs.

#include "winlib/gdi/Gdi.h"

class QPainter;
class QRect;

void PaintBitmap(QPainter& painter, HBITMAP bitmap, const QRect& target);
