// SPDX-License-Identifier: GPL-3.0-or-later
// The test signals the student picks from, numbered 1 to VariantCount. Kept
// apart from ClassUnit.h: a change here rebuilds only what counts variants
// (the signal window, the tests that go through them all).
#pragma once

namespace ock {

constexpr int FirstVariant = 1;
constexpr int VariantCount = 7;

} // namespace ock
