#pragma once

#include "tests/reference/Picture.h"

class TForm;
class TControl;

// What the user sees of a form or a control: its window painted, read back as a picture.
reference::Picture Painted(TForm& form);
reference::Picture Painted(TControl& control);

// Clicks a control with the mouse through Qt's event delivery, then lets the loop run.
void ClickControl(TControl* control);
void ProcessEvents();
