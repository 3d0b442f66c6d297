// What a soak has reached of the game: counts kept while the bot plays (through the game's play
// note hook and by looking at the run at its turn boundaries and floor starts), added up over the
// soak's runs, and the table that compares them with everything the game holds (monster species
// the floors spawn, behaviour records, the skills of the job trees, action and effect task
// types, item categories, traps), naming what was never reached.
#pragma once

#include <map>
#include <string>

struct Coverage {
  // "what id" or "what name" -> how often; see coverage.cpp for the keys.
  std::map<std::string, long> counts;

  void add(const std::string& key, long n = 1) { counts[key] += n; }
  long get(const std::string& key) const;
  void merge(const Coverage& other);
  // One "key<TAB>count" line per entry, and back.
  std::string text() const;
  void parse(const std::string& text);
};

// Starts counting into `into` (the play note hook and the turn and floor observations); null
// stops. Counting never changes the run.
void coverage_begin(Coverage* into);
// Called by the harness at each turn boundary and floor start of a played run.
void coverage_observe(int trace_event);

// The report: a table of figures, then everything never reached. With `guided`, the nine
// courses' clear counts are part of the verdict. Returns whether every target was met.
bool coverage_report(const Coverage& c, std::string* out);
