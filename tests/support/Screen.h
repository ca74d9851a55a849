#pragma once

#include <cstdint>

class TForm;
class TImage;
class QImage;

// What the user sees of a form: the window painted into an image, read back as 0x00BBGGRR.
QImage PaintedForm(TForm& form);
class TControl;
QImage PaintedControl(TControl& control);
std::uint32_t ColorAt(const QImage& image, int x, int y);

// Clicks a control with the mouse through Qt's event delivery, then lets the loop run.
void ClickControl(TControl* control);
void ProcessEvents();
