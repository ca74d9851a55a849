#pragma once

// The drawing services' bridge to Qt, for the window library's own sources; not for programs.

#include "winlib/gdi/GdiObjects.h"

class QImage;
class QPainter;
class QRect;

namespace winlib {

// A bitmap with a copy of the image's pixels.
TBitmapHandle CreateBitmapFromImage(const QImage& image);
void PaintBitmap(QPainter& painter, HBITMAP bitmap, const QRect& target);

} // namespace winlib
