#pragma once

namespace ock {

// One look on every machine: the bundled font at the classic 11-pixel size for
// every window, the Fusion style and a fixed classic palette, whatever the
// desktop's theme. Call once after the application object exists.
void InitApplication();

} // namespace ock
