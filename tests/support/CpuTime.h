// SPDX-License-Identifier: GPL-3.0-or-later
// The processor time this process has used, for time bounds that hold on a
// machine busy with other work (a build beside the suite), where the time on
// the clock does not.
#pragma once

namespace ocktest {

// Seconds of processor time used by every thread of this process so far.
double ProcessCpuSeconds();

} // namespace ocktest
