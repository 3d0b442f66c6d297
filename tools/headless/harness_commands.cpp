// zorva-headless play, replay, continue and soak: the harness's command lines.
//   play --seed S --course C --job J [--second-job K] --turns T --bot B --record FILE
//        [--trace FILE] [--frame-step 1|2|4] [--suspend-at TURN [--keep-save FILE]]
//   replay FILE [--trace FILE] [--frame-step 1|2|4] [--normal-speed | --window] [--no-targets]
//          [--jump-floor K]
//   continue SAVE --folder DIR --turns T --bot B [--trace FILE] [--frame-step 1|2|4]
//   soak --runs N --turns T --seed S [--frame-step 0|1|2|4] [--keep DIR] [--suspend] [--guided]
//        [--course C] [--jobs K] [--coverage FILE]
// soak plays N bot runs, each in its own process, replays each from its file and compares the
// traces (one run in four also at normal speed, a run three floors deep also through a floor
// jump of the playback menu); it exits with 1 on any crash, stall, invariant failure or desync.
// With --suspend every run is saved at a random turn as save-and-quit saves it and continued
// from the title (in a folder of its own, where the save and its binding picture live), and the
// whole recorded run, before and after the save, must play back to the same trace.
// continue takes a mid-game save written elsewhere (a kept fixture) into a folder of its own,
// binds it to that folder and its picture as a save written there would be, continues it from
// the title and plays on with the bot.
// With --guided the runs are guided (harness.h) and go through the nine courses and the nineteen
// jobs in turn; a guided soak, or one given --coverage, ends with the coverage table (coverage.h).
#include <dirent.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <time.h>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "data/course_table.h"
#include "data/job_table.h"
#include "coverage.h"
#include "files/suspend.h"
#include "harness.h"

namespace {

bool parse_long(const char* text, long lo, long hi, long* out) {
  char* end = nullptr;
  long v = std::strtol(text, &end, 10);
  if (*text == '\0' || *end != '\0' || v < lo || v > hi) return false;
  *out = v;
  return true;
}

// The soak prints each run's bot seed in full, so a failing run can be played again alone.
bool parse_u64(const char* text, uint64_t* out) {
  char* end = nullptr;
  if (*text < '0' || *text > '9') return false;
  errno = 0;
  unsigned long long v = std::strtoull(text, &end, 10);
  if (*end != '\0' || errno == ERANGE) return false;
  *out = v;
  return true;
}

bool frame_step_ok(long v) { return v == 1 || v == 2 || v == 4; }

// A guided run goes on until its course is cleared (or it dies); this bounds one that wanders.
constexpr long GUIDED_TURNS = 60000;
constexpr long GUIDED_SUSPEND_WITHIN = 2000;

// Rates end to end (start-up and shut-down included) and over the run's frames alone.
void print_rates(const char* what, const SessionResult& r) {
  double s = r.seconds > 0 ? r.seconds : 1e-9;
  double p = r.play_seconds > 0 ? r.play_seconds : 1e-9;
  std::printf("%s: turns %ld frames %ld floors %d seconds %.3f turns/s %.0f frames/s %.0f; "
              "frames alone: seconds %.3f turns/s %.0f frames/s %.0f\n",
              what, r.turns, r.frames, r.floors, r.seconds, r.turns / s, r.frames / s, r.play_seconds, r.turns / p,
              r.frames / p);
}

// 0 when the session ended well; prints what went wrong otherwise.
int session_status(const char* what, const SessionResult& r) {
  if (r.stalled) {
    std::fprintf(stderr, "%s: stalled after %ld turns\n", what, r.turns);  // the reason is printed where it stalled
    return 1;
  }
  if (!r.fault.empty()) {
    std::fprintf(stderr, "%s: invariant failure: %s\n", what, r.fault.c_str());
    return 1;
  }
  return 0;
}

// Results a soak child reports to its parent, besides its exit code.
struct ChildReport {
  long turns;
  long frames;
  int floors;
  double seconds;
  bool run_over;  // the run ended before its turn limit
  bool cleared;   // and its course was cleared
};

enum { CHILD_OK = 0, CHILD_FAULT = 3, CHILD_DESYNC = 4 };

// True, with the first difference printed after `what`, when a playback's trace differs from
// the one it must equal.
bool traces_differ(const char* what, const std::vector<TraceLine>& expected, const std::vector<TraceLine>& got) {
  const long at = trace_first_difference(expected, got);
  if (at < 0) return false;
  auto line = [at](const std::vector<TraceLine>& trace) {
    return at < static_cast<long>(trace.size()) ? trace_line_text(trace[at]) : std::string("(end)");
  };
  std::fprintf(stderr, "%s: desync at trace line %ld: expected %s, replayed %s\n", what, at, line(expected).c_str(),
               line(got).c_str());
  return true;
}

// One more playback of the run's file, its frames and time added to the report; false, with the
// reason printed, when it cannot be played back to its end.
bool play_back_again(const std::string& file, const ReplayOptions& o, const char* what, SessionResult* r,
                     ChildReport* report) {
  if (harness_replay(file.c_str(), o, r) != 0 || session_status(what, *r) != 0) {
    std::fprintf(stderr, "%s: the playback failed\n", what);
    return false;
  }
  report->frames += r->frames;
  report->seconds += r->seconds;
  return true;
}

// The trace from the start of the given floor on.
std::vector<TraceLine> from_floor(const std::vector<TraceLine>& trace, int floor) {
  size_t i = 0;
  while (i < trace.size() && !(trace[i].kind == 'F' && trace[i].floor == floor)) i++;
  return std::vector<TraceLine>(trace.begin() + static_cast<long>(i), trace.end());
}

int soak_one(const PlayOptions& o, const std::string& file, ChildReport* report) {
  SessionResult played, replayed;
  if (harness_play(o, file.c_str(), &played) != 0) {
    std::fprintf(stderr, "cannot write %s\n", file.c_str());
    return CHILD_FAULT;
  }
  int status = session_status("play", played);
  report->turns = played.turns;
  report->frames = played.frames;
  report->floors = played.floors;
  report->seconds = played.seconds;
  report->run_over = played.run_over;
  report->cleared = played.cleared;
  if (o.coverage) {
    o.coverage->add(o.guided ? "runs guided" : "runs unaided");
    o.coverage->add("runs frame step " + std::to_string(o.frame_step));
    if (played.resumed) o.coverage->add("suspend resumed");
  }
  if (o.guided && played.cleared && !played.scored) {
    std::fprintf(stderr, "play: the cleared run was not entered in the top 10\n");
    return CHILD_FAULT;
  }
  if (status != 0) return CHILD_FAULT;
  ReplayOptions replay;
  replay.frame_step = o.frame_step;
  replay.hash_targets = o.suspend_turn <= 0;
  replay.guided = o.guided;
  if (harness_replay(file.c_str(), replay, &replayed) != 0) {
    std::fprintf(stderr, "cannot play back %s\n", file.c_str());
    return CHILD_DESYNC;
  }
  if (session_status("replay", replayed) != 0) return CHILD_FAULT;
  report->frames += replayed.frames;
  report->seconds += replayed.seconds;
  if (traces_differ("playback", played.trace, replayed.trace)) return CHILD_DESYNC;
  // One run in four is also played back at normal speed (the dash button held), where recorded
  // menu choices wait a moment before they are carried out.
  if (o.bot_seed % 4 == 0) {
    ReplayOptions normal = replay;
    normal.normal_speed = true;
    SessionResult slow;
    if (!play_back_again(file, normal, "normal speed", &slow, report) ||
        traces_differ("normal speed", played.trace, slow.trace))
      return CHILD_DESYNC;
  }
  // A run that went down at least three floors is played back once more with a jump from the
  // playback menu to one of its middle floors. From the floor after it on, the jumped playback
  // must equal the whole one. (On the jumped floor itself it may not: the recorded run went down
  // from inside the command menu, whose closing after the floor's snapshot clears the player's
  // last attack turn, and the jump skips that.)
  if (played.floors >= 3) {
    ReplayOptions jump = replay;
    jump.jump_floor = 2 + static_cast<int>(o.bot_seed % static_cast<uint64_t>(played.floors - 2));
    SessionResult jumped;
    if (!play_back_again(file, jump, "floor jump", &jumped, report)) return CHILD_DESYNC;
    char what[64];
    std::snprintf(what, sizeof what, "after a jump to floor %d, from floor %d", jump.jump_floor, jump.jump_floor + 1);
    if (traces_differ(what, from_floor(replayed.trace, jump.jump_floor + 1),
                      from_floor(jumped.trace, jump.jump_floor + 1)))
      return CHILD_DESYNC;
    if (o.coverage) o.coverage->add("jump played");
  }
  return CHILD_OK;
}

// Copies a file; false when it cannot be read or written.
bool copy_file(const std::string& from, const std::string& to) {
  std::FILE* in = std::fopen(from.c_str(), "rb");
  if (!in) return false;
  std::FILE* out = std::fopen(to.c_str(), "wb");
  bool ok = out != nullptr;
  char buffer[65536];
  size_t n;
  while (ok && (n = std::fread(buffer, 1, sizeof buffer, in)) > 0) ok = std::fwrite(buffer, 1, n, out) == n;
  std::fclose(in);
  return out && std::fclose(out) == 0 && ok;
}

// A folder of its own for a run that is saved and continued: the save file and the picture the
// save is bound to (a copy, which the save writes to) live there, away from the installation's own
// save; the other pictures, the sounds and the music are the installation's, linked, and its
// settings and key map are copied.
bool enter_run_folder(const std::string& path) {
  char* game = realpath(".", nullptr);
  if (!game) return false;
  const std::string from = game;
  std::free(game);
  if (mkdir(path.c_str(), 0755) != 0 && errno != EEXIST) return false;
  if (mkdir((path + "/cg").c_str(), 0755) != 0 && errno != EEXIST) return false;
  for (const char* folder : {"", "/cg"}) {
    DIR* d = opendir((from + folder).c_str());
    if (!d) continue;
    while (const dirent* e = readdir(d)) {
      const std::string name = e->d_name;
      const std::string source = from + folder + "/" + name, target = path + folder + "/" + name;
      struct stat st;
      if (name[0] == '.' || stat(source.c_str(), &st) != 0 || (*folder == '\0' && name == "cg")) continue;
      if (name == "thunder.bmp" || (S_ISREG(st.st_mode) && name.size() > 4 && name.substr(name.size() - 4) == ".dat"))
        copy_file(source, target);
      else if (S_ISDIR(st.st_mode) || *folder != '\0')
        symlink(source.c_str(), target.c_str());
    }
    closedir(d);
  }
  if (chdir(path.c_str()) != 0) return false;
  struct stat st;
  if (stat("cg/thunder.bmp", &st) == 0) return true;
  // No picture installed: a stand-in with a last byte to renew.
  std::FILE* f = std::fopen("cg/thunder.bmp", "wb");
  if (!f) return false;
  const unsigned char picture[] = {'B', 'M', 0, 0, 0, 0, 0, 0};
  const bool ok = std::fwrite(picture, 1, sizeof picture, f) == sizeof picture;
  return std::fclose(f) == 0 && ok;
}

bool write_text(const std::string& path, const std::string& text) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  const bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
  return std::fclose(f) == 0 && ok;
}

std::string read_text(const std::string& path) {
  std::string text;
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return text;
  char buffer[4096];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) text.append(buffer, n);
  std::fclose(f);
  return text;
}

struct SoakOptions {
  long runs = 20;
  long turns = 300;
  long seed = 1;
  int frame_step = 4;  // 0: each run draws 1, 2 or 4
  const char* keep = nullptr;
  bool suspend = false;
  bool guided = false;
  int course = -1;  // 0..8: every run plays that course
  int jobs = 1;  // runs played at once, each in its own process
  const char* coverage = nullptr;
};

// A soak child under way.
struct SoakChild {
  pid_t pid;
  int fd;
  long index;
  PlayOptions o;
  std::string file;
};

int soak(const SoakOptions& s) {
  std::string dir = s.keep ? s.keep : "";
  if (dir.empty()) {
    // In memory where there is such a place: the replay files are written and synced per run.
    struct stat shm;
    std::string pattern = stat("/dev/shm", &shm) == 0 && S_ISDIR(shm.st_mode) ? "/dev/shm/zorva-soak-XXXXXX"
                                                                             : "/tmp/zorva-soak-XXXXXX";
    if (!mkdtemp(pattern.data())) return 2;
    dir = pattern;
  } else {
    mkdir(dir.c_str(), 0755);
    // Runs that are saved and continued work in folders of their own below it.
    char* absolute = realpath(dir.c_str(), nullptr);
    if (!absolute) return 2;
    dir = absolute;
    std::free(absolute);
  }
  std::mt19937_64 pick(static_cast<uint64_t>(s.seed));
  long crashes = 0, desyncs = 0, faults = 0, total_turns = 0, total_frames = 0;
  int deepest = 0;
  long floors_reached = 0;  // summed over the runs, for the mean
  double busy = 0;
  double start = harness_clock();
  Coverage coverage;
  std::vector<SoakChild> running;

  // Waits for one child to end and counts its verdict.
  auto reap = [&] {
    int status = 0;
    const pid_t pid = waitpid(-1, &status, 0);
    size_t k = 0;
    while (k < running.size() && running[k].pid != pid) k++;
    if (k == running.size()) return;
    const SoakChild child = running[k];
    running.erase(running.begin() + static_cast<long>(k));
    ChildReport report = {};
    const bool reported = read(child.fd, &report, sizeof report) == static_cast<ssize_t>(sizeof report);
    close(child.fd);
    const std::string counted = child.file + ".cov";
    Coverage run;
    run.parse(read_text(counted));
    std::remove(counted.c_str());
    coverage.merge(run);
    const PlayOptions& o = child.o;
    const char* verdict = nullptr;
    if (!WIFEXITED(status) || !reported) {
      crashes++;
      verdict = "crash";
    } else if (WEXITSTATUS(status) == CHILD_DESYNC) {
      desyncs++;
      verdict = "desync";
    } else if (WEXITSTATUS(status) != CHILD_OK) {
      faults++;
      verdict = "fault";
    }
    if (verdict) {
      std::fprintf(stderr,
                   "run %ld (seed %d course %d job %d second job %d bot %llu suspend at %d frame step %d%s): %s; "
                   "replay kept in %s\n",
                   child.index, o.seed, o.course, o.job, o.second_job, static_cast<unsigned long long>(o.bot_seed),
                   o.suspend_turn, o.frame_step, o.guided ? " guided" : "", verdict, child.file.c_str());
    } else {
      // A guided run that ends without clearing its course is no fault, but it is a miss.
      if (o.guided && !report.cleared)
        std::fprintf(stderr,
                     "run %ld (seed %d course %d job %d second job %d bot %llu guided): %s on floor %d after %ld "
                     "turns, not cleared\n",
                     child.index, o.seed, o.course, o.job, o.second_job, static_cast<unsigned long long>(o.bot_seed),
                     report.run_over ? "ended" : "stopped at the turn limit", report.floors, report.turns);
      if (!s.keep) {
        std::remove(child.file.c_str());
        // The run's own folder, its links not followed.
        std::error_code ignored;
        if (s.suspend) std::filesystem::remove_all(dir + "/run" + std::to_string(child.index), ignored);
      }
    }
    total_turns += report.turns;
    total_frames += report.frames;
    busy += report.seconds;
    if (report.floors > deepest) deepest = report.floors;
    floors_reached += report.floors;
  };

  for (long i = 0; i < s.runs; i++) {
    PlayOptions o;
    o.seed = static_cast<int32_t>(s.seed + i);
    o.course = static_cast<int32_t>(pick() % 9);
    // Guided runs go through the nine courses in turn, so that every course is played to its end.
    if (s.guided) o.course = static_cast<int32_t>(i % 9);
    if (s.course >= 0) o.course = s.course;
    o.job = static_cast<int32_t>(pick() % JOB_COUNT);
    o.second_job = pick() % 3 == 0 ? static_cast<int32_t>(pick() % JOB_COUNT) : JOB_NONE;
    // Guided runs also go through the nineteen jobs in turn (every course with every job in 171
    // runs), a second job in every third run.
    if (s.guided) {
      o.job = static_cast<int32_t>(i % JOB_COUNT);
      o.second_job = i % 3 == 2 ? static_cast<int32_t>((o.job + 1 + i / 3 % (JOB_COUNT - 1)) % JOB_COUNT) : JOB_NONE;
    }
    if (o.second_job == o.job) o.second_job = JOB_NONE;
    o.turns = static_cast<int32_t>(s.turns);
    o.bot_seed = pick();
    o.frame_step = s.frame_step;
    if (s.frame_step == 0) {
      static const int STEPS[3] = {1, 2, 4};
      o.frame_step = STEPS[pick() % 3];
    }
    // A guided run is saved within its first floors, before it is likely to have ended.
    const long suspend_within = s.guided ? std::min(s.turns, GUIDED_SUSPEND_WITHIN) : s.turns;
    if (s.suspend) o.suspend_turn = static_cast<int32_t>(1 + pick() % static_cast<uint64_t>(suspend_within));
    o.guided = s.guided;
    const std::string file = dir + "/run" + std::to_string(i) + ".dat";
    while (static_cast<int>(running.size()) >= s.jobs) reap();
    int fds[2];
    if (pipe(fds) != 0) return 2;
    std::fflush(stdout);
    std::fflush(stderr);
    pid_t child = fork();
    if (child == 0) {
      close(fds[0]);
      for (const SoakChild& other : running) close(other.fd);
      ChildReport report = {};
      Coverage counted;
      o.coverage = &counted;
      const bool folder_ok = !s.suspend || enter_run_folder(dir + "/run" + std::to_string(i));
      int code = folder_ok ? soak_one(o, file, &report) : CHILD_FAULT;
      write_text(file + ".cov", counted.text());
      ssize_t written = write(fds[1], &report, sizeof report);
      (void)written;
      std::fflush(stderr);
      _exit(code);
    }
    close(fds[1]);
    running.push_back({child, fds[0], i, o, file});
  }
  while (!running.empty()) reap();
  if (!s.keep && crashes + desyncs + faults == 0) rmdir(dir.c_str());
  double wall = harness_clock() - start;
  double secs = busy > 0 ? busy : 1e-9;
  std::printf("soak: runs %ld turns %ld crashes %ld desyncs %ld faults %ld deepest floor %d mean floor %.2f "
              "seconds %.2f turns/s %.0f frames/s %.0f\n",
              s.runs, total_turns, crashes, desyncs, faults, deepest, s.runs > 0 ? double(floors_reached) / s.runs : 0.0,
              wall, total_turns / secs, total_frames / secs);
  if (s.guided) {
    int played = 0, cleared = 0;
    for (int c = 0; c < COURSE_COUNT; c++) {
      played += coverage.get("course runs " + std::to_string(c)) > 0;
      cleared += coverage.get("course score " + std::to_string(c)) > 0;
    }
    std::printf("guided: courses cleared (score entered) %d of %d played\n", cleared, played);
  }
  bool targets_met = true;
  if (s.guided || s.coverage) {
    std::string table;
    targets_met = coverage_report(coverage, &table);
    std::fputs(table.c_str(), stdout);
    if (s.coverage && !write_text(s.coverage, coverage.text() + "\n" + table)) {
      std::fprintf(stderr, "zorva-headless: cannot write %s\n", s.coverage);
      return 1;
    }
  }
  (void)targets_met;
  return crashes + desyncs + faults == 0 ? 0 : 1;
}

// zorva-headless coverage FILE...: the counts of several coverage files (soaks run apart) added up,
// and their table; 1 when a target is not met.
int coverage_command(int argc, char** argv) {
  Coverage total;
  for (int i = 1; i < argc; i++) {
    if (argv[i][0] == '-') return 2;
    std::FILE* f = std::fopen(argv[i], "rb");
    if (!f) {
      std::fprintf(stderr, "zorva-headless: cannot read %s\n", argv[i]);
      return 1;
    }
    std::fclose(f);
    Coverage one;
    one.parse(read_text(argv[i]));
    total.merge(one);
  }
  std::string table;
  const bool met = coverage_report(total, &table);
  std::fputs(table.c_str(), stdout);
  return met ? 0 : 1;
}

// A save is bound to the folder and the picture it was written with; a save kept from another
// folder is given this folder's tail and this picture's last byte, as if it had been written here.
bool take_save(const std::string& from) {
  std::string save = read_text(from);
  const std::string picture = read_text("cg/thunder.bmp");
  constexpr size_t BINDING = 40, TAIL = 41, TAIL_BYTES = 30;
  char path[256] = {};
  if (save.size() < TAIL + TAIL_BYTES || picture.empty() || !getcwd(path, sizeof path)) return false;
  const size_t n = std::strlen(path), keep = n >= TAIL_BYTES ? TAIL_BYTES - 1 : n;
  save[BINDING] = picture.back();
  std::memset(&save[TAIL], 0, TAIL_BYTES);
  std::memcpy(&save[TAIL], path + n - keep, keep);
  return write_text(SUSPEND_FILE, save);
}

}  // namespace

// Returns the exit status, or 2 for a usage error.
int harness_command(int argc, char** argv) {
  if (argc < 1) return 2;
  std::string command = argv[0];
  if (command == "coverage") return coverage_command(argc, argv);
  long seed = 1, course = 0, job = 0, second_job = JOB_NONE, turns = 300, frame_step = 4, runs = 20;
  uint64_t bot = 1;
  const char* record = nullptr;
  const char* trace = nullptr;
  const char* file = nullptr;
  const char* keep = nullptr;
  const char* keep_save = nullptr;
  const char* folder = nullptr;
  bool normal_speed = false;
  bool window = false;
  bool suspend = false;
  bool targets = true;
  bool guided = false;
  long jobs = 1;
  const char* coverage_path = nullptr;
  long suspend_at = 0;
  bool turns_given = false;
  bool course_given = false;
  long jump_floor = 0;
  for (int i = 1; i < argc; i++) {
    const char* a = argv[i];
    bool has = i + 1 < argc;
    auto number = [&](long lo, long hi, long* out) { return has && parse_long(argv[++i], lo, hi, out); };
    bool ok = true;
    if (!std::strcmp(a, "--seed")) ok = number(0, 2147483647L, &seed);
    else if (!std::strcmp(a, "--course")) ok = (course_given = true) && number(0, 8, &course);
    else if (!std::strcmp(a, "--job")) ok = number(0, JOB_COUNT - 1, &job);
    else if (!std::strcmp(a, "--second-job")) ok = number(0, JOB_NONE, &second_job);
    else if (!std::strcmp(a, "--turns")) ok = (turns_given = true) && number(1, 100000000L, &turns);
    else if (!std::strcmp(a, "--bot")) ok = has && parse_u64(argv[++i], &bot);
    else if (!std::strcmp(a, "--runs")) ok = number(1, 100000000L, &runs);
    else if (!std::strcmp(a, "--frame-step")) ok = number(0, 4, &frame_step) && (frame_step_ok(frame_step) || (frame_step == 0 && command == "soak"));
    else if (!std::strcmp(a, "--record") && has) record = argv[++i];
    else if (!std::strcmp(a, "--trace") && has) trace = argv[++i];
    else if (!std::strcmp(a, "--keep") && has) keep = argv[++i];
    else if (!std::strcmp(a, "--keep-save") && has) keep_save = argv[++i];
    else if (!std::strcmp(a, "--folder") && has) folder = argv[++i];
    else if (!std::strcmp(a, "--normal-speed")) normal_speed = true;
    else if (!std::strcmp(a, "--window")) window = true;
    else if (!std::strcmp(a, "--suspend")) suspend = true;
    else if (!std::strcmp(a, "--no-targets")) targets = false;
    else if (!std::strcmp(a, "--guided")) guided = true;
    else if (!std::strcmp(a, "--jobs")) ok = number(1, 64, &jobs);
    else if (!std::strcmp(a, "--coverage") && has) coverage_path = argv[++i];
    else if (!std::strcmp(a, "--suspend-at")) ok = number(1, 100000000L, &suspend_at);
    else if (!std::strcmp(a, "--jump-floor")) ok = number(1, 99, &jump_floor);
    else if (a[0] != '-' && !file) file = a;
    else ok = false;
    if (!ok) return 2;
  }

  if (command == "play") {
    if (file || !record) return 2;
    PlayOptions o;
    o.seed = static_cast<int32_t>(seed);
    o.course = static_cast<int32_t>(course);
    o.job = static_cast<int32_t>(job);
    o.second_job = static_cast<int32_t>(second_job);
    o.turns = static_cast<int32_t>(turns);
    o.bot_seed = bot;
    o.frame_step = static_cast<int>(frame_step);
    o.suspend_turn = static_cast<int32_t>(suspend_at);
    if (keep_save && suspend_at == 0) return 2;
    o.keep_save = keep_save;
    o.guided = guided;
    if (guided && !turns_given) o.turns = GUIDED_TURNS;
    Coverage counted;
    if (coverage_path) o.coverage = &counted;
    SessionResult r;
    if (harness_play(o, record, &r) != 0) {
      std::fprintf(stderr, "zorva-headless: cannot write %s\n", record);
      return 1;
    }
    if (coverage_path) {
      std::string table;
      coverage_report(counted, &table);
      if (!write_text(coverage_path, counted.text() + "\n" + table)) {
        std::fprintf(stderr, "zorva-headless: cannot write %s\n", coverage_path);
        return 1;
      }
    }
    if (r.cleared) std::printf("course %d cleared%s\n", o.course, r.scored ? ", score entered" : "");
    if (trace && !trace_write(r.trace, trace)) {
      std::fprintf(stderr, "zorva-headless: cannot write %s\n", trace);
      return 1;
    }
    print_rates("play", r);
    if (!r.trace.empty()) std::printf("final %s\n", trace_line_text(r.trace.back()).c_str());
    return session_status("play", r);
  }
  if (command == "replay") {
    if (!file) return 2;
    SessionResult r;
    if (window && normal_speed) return 2;  // in a window the keyboard is the player's
    ReplayOptions replay;
    replay.frame_step = static_cast<int>(frame_step);
    replay.normal_speed = normal_speed;
    replay.trace = trace != nullptr;
    replay.window = window;
    replay.hash_targets = targets;
    replay.jump_floor = static_cast<int>(jump_floor);
    replay.guided = guided;
    if (harness_replay(file, replay, &r) != 0) {
      std::fprintf(stderr, "zorva-headless: cannot play back %s\n", file);
      return 1;
    }
    if (trace && !trace_write(r.trace, trace)) {
      std::fprintf(stderr, "zorva-headless: cannot write %s\n", trace);
      return 1;
    }
    print_rates("replay", r);
    if (!r.trace.empty()) std::printf("final %s\n", trace_line_text(r.trace.back()).c_str());
    return session_status("replay", r);
  }
  if (command == "continue") {
    if (!file || !folder) return 2;
    const std::string save = std::filesystem::absolute(file).string();
    const std::string trace_path = trace ? std::filesystem::absolute(trace).string() : std::string();
    if (!enter_run_folder(folder) || !take_save(save)) {
      std::fprintf(stderr, "zorva-headless: cannot take %s into %s\n", file, folder);
      return 1;
    }
    PlayOptions o;
    o.turns = static_cast<int32_t>(turns);
    o.bot_seed = bot;
    o.frame_step = static_cast<int>(frame_step);
    SessionResult r;
    if (harness_continue(o, &r) != 0) {
      std::fprintf(stderr, "zorva-headless: the save in %s was not continued\n", folder);
      return 1;
    }
    if (trace && !trace_write(r.trace, trace_path.c_str())) {
      std::fprintf(stderr, "zorva-headless: cannot write %s\n", trace);
      return 1;
    }
    print_rates("continue", r);
    if (!r.trace.empty()) std::printf("final %s\n", trace_line_text(r.trace.back()).c_str());
    return session_status("continue", r);
  }
  if (command == "soak") {
    if (file) return 2;
    SoakOptions o;
    o.runs = runs;
    o.turns = turns_given ? turns : guided ? GUIDED_TURNS : turns;
    o.seed = seed;
    o.frame_step = static_cast<int>(frame_step);
    o.keep = keep;
    o.suspend = suspend;
    o.guided = guided;
    o.course = course_given ? static_cast<int>(course) : -1;
    o.jobs = static_cast<int>(jobs);
    o.coverage = coverage_path;
    return soak(o);
  }
  return 2;
}
