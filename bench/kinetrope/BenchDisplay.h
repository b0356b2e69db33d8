// The X display the player's benchmarks run on: the one DISPLAY names when
// it answers, else a private Xvfb started on a free display number and
// stopped when the benchmark program ends.
#ifndef BENCH_KINETROPE_BENCHDISPLAY_H
#define BENCH_KINETROPE_BENCHDISPLAY_H

namespace bench_display {

//! Makes DISPLAY name a working server (starting Xvfb once when needed);
//! false when none could be had.
bool ensure();

}  // namespace bench_display

#endif
