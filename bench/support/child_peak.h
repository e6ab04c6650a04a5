#pragma once

#include <QString>

namespace zelvio::bench {

// Memory of one piece of work, measured as the peak of a child process. The program runs itself
// again with ZELVIO_BENCH_CHILD=<what> in its environment; the child sets up what the work needs,
// calls startPeakWindow(), does the work and ends with endPeakWindow(). The figure is how far the
// child's peak resident size (VmHWM: heap, mmap'd blocks, stacks alike) rose above what it held when
// the window opened. The child is a fresh process, so nothing an earlier benchmark freed can be
// reused unseen and the order of the benchmarks cannot change the figure.

// The piece of work this process was started for, or empty in the parent.
QString childWork();
// Gives freed heap back to the system and resets the peak to what the process holds now.
void startPeakWindow();
// Prints the figure for the parent and ends the process.
[[noreturn]] void endPeakWindow();
// The parent's side: runs the child for `what` and returns its peak growth in MB, or -1 with `error`.
double childPeakGrowthMB(const QString &what, QString *error);

} // namespace zelvio::bench
