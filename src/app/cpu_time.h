// Processor time of the calling thread: what the benchmark and the music
// renderer report beside the wall clock, so that their figures hold on a
// machine that is busy with other work.
#pragma once

namespace app {

// Seconds of processor time the calling thread has used since it started.
// Windows counts it in scheduler quanta (about 16 ms), so single frames read
// as 0 or one quantum there; sums over many frames are still right.
double ThreadCpuSeconds();

}  // namespace app
