#pragma once

#include "winlib/classes/Object.h"
#include "winlib/graphics/Color.h"
#include "winlib/streaming/FormTree.h"

#include <climits>
#include <string_view>

class TComponent;
class TForm;
struct TFormClass;

// Builds a form from its stored description: creates the controls it lists, sets their
// properties and binds their events to the form's published methods by name. A fault raises an
// Exception that names the line and what was expected there.
class TReader
{
public:
    TReader(TForm& root, const TFormClass& formClass) : m_root(root), m_class(formClass) {}

    void ReadForm(std::string_view text);

    // Typed values of properties, for the components' ReadProperty.
    int ReadInteger(const TPropertyNode& property, int min = INT_MIN, int max = INT_MAX) const;
    // Positions and sizes of windows and controls keep to the window system's 16-bit range, so
    // that far edges, frames and rescaled bounds stay representable.
    int ReadPosition(const TPropertyNode& property) const
    {
        return ReadInteger(property, -32768, 32767);
    }
    int ReadSize(const TPropertyNode& property) const { return ReadInteger(property, 0, 32767); }
    bool ReadBoolean(const TPropertyNode& property) const;
    String ReadString(const TPropertyNode& property) const;
    TColor ReadColor(const TPropertyNode& property) const;
    int ReadCharset(const TPropertyNode& property) const;
    int ReadFontStyle(const TPropertyNode& property) const;
    TNotifyEvent ReadMethod(const TPropertyNode& property) const;

private:
    [[noreturn]] void Expected(const TPropertyNode& property, const String& what) const;
    void ReadProperties(TComponent& component, const TObjectNode& node);
    void ReadControl(const TObjectNode& node);

    TForm& m_root;
    const TFormClass& m_class;
};
