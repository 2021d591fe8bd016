// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Extended.h"

#include <cstdint>

namespace ock {

// To the nearest integer, halves to the even neighbour, computed on Extended.
// Sample columns and plot rows depend on how the halves go (31.5 -> 32, 94.5 -> 94).
std::int64_t Round(Extended value);

} // namespace ock
