// Start-up in a real window, as a player meets it: the game's start-up (bench/startup_child.cpp,
// the same root init as the program) started as a child process in a virtual X server of its
// own, timed at every present from the moment it is started. Reports, min and median of five
// starts: when the first picture appears, when the title's first frame appears, and how far the
// title comes after the pacing floor, the time its presents take at one per 60 Hz vertical
// blank (the first at once). What the paced presents after the first lose beyond one period each
// (loads that keep a present waiting) is given apart, as the late presents are, from the time
// to the first picture. Printed, not asserted: the machine may be shared.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

extern "C" char** environ;

namespace {

double monotonic() {
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Xvfb on a display number it picks itself; 0 when it cannot be started.
pid_t start_xvfb(std::string* display) {
  int fds[2];
  if (pipe(fds) != 0) return 0;
  const std::string fd = std::to_string(fds[1]);
  const char* argv[] = {"Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1024x768x24", "-nolisten", "tcp", nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t server = 0;
  const int spawned = posix_spawnp(&server, "Xvfb", &actions, nullptr, const_cast<char**>(argv), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(fds[1]);
  std::string number;
  char c = 0;
  while (spawned == 0 && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
  close(fds[0]);
  if (spawned != 0 || number.empty()) return 0;
  *display = ":" + number;
  return server;
}

// One start: the times of its presents, seconds after the spawn; empty when it failed.
std::vector<double> one_start(const std::string& display, const std::string& runtime_dir) {
  int fds[2];
  if (pipe(fds) != 0) return {};
  std::vector<std::string> env_strings;
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string entry = *e;
    if (entry.rfind("DISPLAY=", 0) != 0 && entry.rfind("XDG_RUNTIME_DIR=", 0) != 0) env_strings.push_back(entry);
  }
  env_strings.push_back("DISPLAY=" + display);
  env_strings.push_back("XDG_RUNTIME_DIR=" + runtime_dir);  // the one-copy lock of its own
  env_strings.push_back("ZORVA_PRESENT_FD=3");
  std::vector<char*> env;
  for (std::string& s : env_strings) env.push_back(s.data());
  env.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], 3);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  const char* argv[] = {ZORVA_STARTUP_CHILD, nullptr};
  pid_t child = 0;
  const double start = monotonic();
  const int spawned = posix_spawn(&child, ZORVA_STARTUP_CHILD, &actions, nullptr, const_cast<char**>(argv), env.data());
  posix_spawn_file_actions_destroy(&actions);
  close(fds[1]);
  std::vector<double> times;
  double t = 0;
  while (spawned == 0 && read(fds[0], &t, sizeof t) == sizeof t) times.push_back(t - start);
  close(fds[0]);
  int status = 0;
  if (spawned != 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
    return {};
  return times;
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

void BM_StartupInWindow(benchmark::State& state) {
  std::string display;
  const pid_t server = start_xvfb(&display);
  if (server == 0) {
    state.SkipWithError("no Xvfb: start-up in a window not measured");
    return;
  }
  char runtime_template[] = "/tmp/zorva-startup-XXXXXX";
  const char* runtime_dir = mkdtemp(runtime_template);
  std::vector<double> firsts, titles, overs, paced_overs, lates;
  size_t presents = 0;
  for (auto _ : state) {
    const std::vector<double> times = one_start(display, runtime_dir != nullptr ? runtime_dir : "/tmp");
    if (times.size() < 2) {
      state.SkipWithError("the start-up did not reach the title");
      break;
    }
    presents = times.size();
    constexpr double PERIOD = 1.0 / 60.0;
    const double floor = static_cast<double>(times.size() - 1) * PERIOD;
    int late = 0;
    for (size_t i = 1; i < times.size(); ++i)
      if (times[i] - times[i - 1] > 1.5 * PERIOD) ++late;
    firsts.push_back(times.front());
    titles.push_back(times.back());
    overs.push_back(times.back() - floor);
    paced_overs.push_back(times.back() - times.front() - floor);
    lates.push_back(late);
  }
  kill(server, SIGTERM);
  waitpid(server, nullptr, 0);
  if (runtime_dir != nullptr) rmdir(runtime_dir);
  if (firsts.empty()) return;
  state.counters["presents"] = static_cast<double>(presents);
  state.counters["first s min"] = *std::min_element(firsts.begin(), firsts.end());
  state.counters["first s median"] = median(firsts);
  state.counters["title s min"] = *std::min_element(titles.begin(), titles.end());
  state.counters["title s median"] = median(titles);
  state.counters["floor s"] = static_cast<double>(presents - 1) / 60.0;
  state.counters["title over floor s min"] = *std::min_element(overs.begin(), overs.end());
  state.counters["title over floor s median"] = median(overs);
  state.counters["paced over s median"] = median(paced_overs);
  state.counters["late presents median"] = median(lates);
}
BENCHMARK(BM_StartupInWindow)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

}  // namespace
