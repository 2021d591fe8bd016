// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace ock {

// One look on every machine: the bundled font at the classic 11-pixel size for
// every window, the Fusion style and a fixed classic palette, whatever the
// desktop's theme; Enter presses the push button that has the focus. Call once
// after the application object exists.
void InitApplication();

} // namespace ock
