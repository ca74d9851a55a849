#include "winlib/streaming/FormTree.h"

namespace winlib {

void DescriptionError(int line, const String& text)
{
    throw Exception("Form description, line " + std::to_string(line) + ": " + text);
}

} // namespace winlib
