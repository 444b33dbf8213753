/*
 * Draws a one-line progress bar on stderr. Start records the total, the start time and, once,
 * whether drawing is on. Update redraws the line at most every quarter second, with the time left
 * estimated from the share done. Finish ends the line with a newline only if something was drawn,
 * so calls run Start, Update as often as wanted, then Finish.
 */
#include "app/progress_line.h"

#include <chrono>
#include <cstdio>

#include "platform/process.h"

namespace app {
namespace {

double Now() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace

void Progress::Start(double totalMs, const char* label) {
  // A total below 1 ms becomes 1, so the division in Update never divides by zero.
  totalMs_ = totalMs > 1 ? totalMs : 1;
  started_ = Now();
  lastDrawn_ = -1;
  label_ = label;
  enabled_ = platform::StderrIsTerminal();
  drawn_ = false;
}

void Progress::Update(double doneMs, int scene, uint64_t frames) {
  if (!enabled_) return;
  const double now = Now();
  if (lastDrawn_ >= 0 && now - lastDrawn_ < 0.25) return;
  lastDrawn_ = now;
  double part = doneMs / totalMs_;
  if (part > 1) part = 1;
  const double spent = now - started_;
  const double fps = spent > 0 ? frames / spent : 0;
  // The time left assumes the pace so far holds: 20 s spent at 25% done leaves 20 * 0.75 / 0.25 =
  // 60 s. Below 0.1% it shows 0.
  const double left = part > 0.001 ? spent * (1 - part) / part : 0;
  constexpr int kWidth = 30;
  char bar[kWidth + 1];
  const int filled = static_cast<int>(part * kWidth);
  for (int i = 0; i < kWidth; ++i) bar[i] = i < filled ? '#' : '.';
  bar[kWidth] = 0;
  char sceneText[24] = "", fpsText[32] = "";
  if (scene > 0) std::snprintf(sceneText, sizeof sceneText, "  scene %2d", scene);
  if (frames > 0) std::snprintf(fpsText, sizeof fpsText, "  %6.1f fps", fps);
  // The leading carriage return puts each draw over the last one on the same line.
  std::fprintf(stderr, "\r%s[%s] %5.1f%%%s%s  %4.0f s left ", label_, bar, part * 100, sceneText, fpsText, left);
  std::fflush(stderr);
  drawn_ = true;
}

void Progress::Finish() {
  lastDrawn_ = -1;
  if (drawn_) std::fputc('\n', stderr);
  drawn_ = false;
}

}  // namespace app
