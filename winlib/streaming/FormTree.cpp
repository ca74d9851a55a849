/*
 * Words the faults of a form description.
 */
#include "winlib/streaming/FormTree.h"

namespace winlib {

void DescriptionError(int line, const String& text)
{
    throw Exception("Form description, line " + std::to_string(line) + ": " + text);
}

String Alternatives(const std::vector<String>& names)
{
    String text;
    // The first name is tested before the last, so a single name gets no separator; no names give
    // an empty text.
    for (std::size_t i = 0; i < names.size(); ++i)
        text += (i == 0 ? "" : i + 1 == names.size() ? " or " : ", ") + names[i];
    return text;
}

} // namespace winlib
