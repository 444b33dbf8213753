/*
 * Reads the calling thread's processor time from GetThreadTimes on Windows and from
 * CLOCK_THREAD_CPUTIME_ID elsewhere, returning 0 when the call fails.
 */
#include "app/cpu_time.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <time.h>
#endif

namespace app {

double ThreadCpuSeconds() {
#ifdef _WIN32
  FILETIME created, exited, kernel, user;
  if (!GetThreadTimes(GetCurrentThread(), &created, &exited, &kernel, &user)) return 0;
  const auto ticks = [](const FILETIME& t) {
    // FILETIME splits one 64-bit count into two 32-bit halves.
    return (static_cast<unsigned long long>(t.dwHighDateTime) << 32) | t.dwLowDateTime;
  };
  return static_cast<double>(ticks(kernel) + ticks(user)) * 1e-7;  // 100 ns units
#else
  timespec t{};
  if (clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t) != 0) return 0;
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
#endif
}

}  // namespace app
