#pragma once

#include <string_view>

class TComponent;

namespace winlib {

class TReader;

// Builds a component from its stored description: its own properties, then the components it
// lists, each made by its registered class, owned by the root and placed on it; then every one
// is told it is loaded. A fault raises an Exception that names the line and what was expected.
void ReadRootComponent(TComponent& root, std::string_view text, TReader& reader);

} // namespace winlib
