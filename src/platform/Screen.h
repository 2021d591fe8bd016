#pragma once

#include <optional>

namespace ock {

// Width of the primary screen in pixels.
int ScreenWidth();

// Lets a headless run pretend to have a screen of a given width.
void SetScreenWidthOverride(std::optional<int> width);

} // namespace ock
