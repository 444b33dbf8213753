/*
 * Opens, refreshes and closes the windowed show. OpenShow builds the tables, sets up sound and
 * display, loads the pack and reports any load or music problem on the error stream, returning
 * which stage failed. MakeShowFresh reloads the data and resets the demo clock so the show starts
 * again. CloseShow and CloseFailedShow undo the setup for the two outcomes, and both put the music
 * route back to the device.
 */
#include "app/run_show.h"

#include <chrono>

#include "app/pack_failure.h"
#include "music/output.h"
#include "shell/clock.h"
#include "shell/tables.h"
#include "shell/window.h"
#include "timeline/timeline.h"

namespace app {

ShowOpen OpenShow(const ShowSetUp& s, double* loadSeconds) {
  shell::BuildStartUpTables();
  if (s.sound) music::SetAudioBackend(s.sound);
  music::SetMusicRoute(s.route);
  char why[256] = "";
  if (!shell::SetUpDisplay(*s.screen, s.display, why, sizeof why)) {
    std::fprintf(s.err, "hollowmoor: %s\n", why);
    // The route chosen above is put back to the device before the display failure is returned.
    music::SetMusicRoute(music::MusicRoute::Device);
    return ShowOpen::NoDisplay;
  }
  const auto t0 = std::chrono::steady_clock::now();
  const assets::PackResult pack = timeline::LoadPhase(s.dataDir.c_str());
  if (loadSeconds) *loadSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  if (pack.status != assets::PackStatus::Loaded) {
    // Shown without waiting; the caller runs the wait itself, for instance frame by frame through
    // LoadFailureWaits.
    ShowLoadFailure(pack, s.folderShown.c_str(), s.err, false);
    // The extra hint is written only when the pack was not found because its file is missing, not
    // for other faults.
    if (!s.whenMissing.empty() && pack.status == assets::PackStatus::NotFound &&
        pack.openFault == shell::FileFault::Missing) {
      std::fprintf(s.err, "hollowmoor: %s\n", s.whenMissing.c_str());
      std::fflush(s.err);
    }
    return ShowOpen::PackFailed;
  }
  // A song that did not start leaves the show silent; the person should
  // know why.
  char line[512];
  if (music::DescribeMusicLoad(music::LastMusicLoad(), s.folderShown.c_str(), line, sizeof line)) {
    std::fprintf(s.err, "hollowmoor: %s\n", line);
    std::fflush(s.err);
  }
  return ShowOpen::Ready;
}

bool MakeShowFresh(const std::string& dataDir) {
  shell::BuildStartUpTables();
  if (timeline::LoadPhase(dataDir.c_str()).status != assets::PackStatus::Loaded) return false;
  // The clock state is zeroed before the restart, so the show begins again from its start.
  shell::DemoClock = {};
  shell::RestartClock();
  return true;
}

void CloseShow() {
  timeline::EndSequence();
  music::SetMusicRoute(music::MusicRoute::Device);
}

void CloseFailedShow() {
  shell::ShutDownDisplay();
  music::SetMusicRoute(music::MusicRoute::Device);
}

// A pack failure gives kLoadFailureStatus; any other failure, such as no display, gives 1.
int OpenFailureStatus(ShowOpen open) { return open == ShowOpen::PackFailed ? kLoadFailureStatus : 1; }

}  // namespace app
