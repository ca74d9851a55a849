#pragma once

#include "winlib/streaming/FormTree.h"

#include <string_view>

namespace winlib {

// Parses a form description:
//   object Name: TClass  { Property = value | object ... end }  end
// where a value is an integer, a string, a name, or a set [name, ...].
TObjectNode ParseFormDescription(std::string_view text);

} // namespace winlib
