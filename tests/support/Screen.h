#pragma once

#include "tests/reference/Picture.h"

#include <memory>

class TForm;
class TControl;

// What the user sees of a form or a control: its window painted, read back as a picture.
reference::Picture Painted(TForm& form);
reference::Picture Painted(TControl& control);

// Clicks a control with the mouse through Qt's event delivery, then lets the loop run.
void ClickControl(TControl* control);
void ProcessEvents();

// Counts the paints of a control's window from its making on.
class TPaintCount
{
public:
    explicit TPaintCount(TControl& control);
    ~TPaintCount();
    TPaintCount(const TPaintCount&) = delete;
    TPaintCount& operator=(const TPaintCount&) = delete;

    int Count() const;

private:
    struct TWatch; // the platform's watch
    std::unique_ptr<TWatch> m_watch;
};
