// A follower of a harvest that keeps everything it is told: each event in order, with its
// values, and the numbers the harvest stores. Header-only, so that the support library
// stays below the harvest and only the suites that run a harvest pull it in.
#pragma once

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "harvest/harvest_driver.h"
#include "harvest/harvest_events.h"

namespace loomhaven::testing {

// Not final: a test's own view (a login page, a user box) adds its events to `events`, so
// that one list shows their order against the harvest's.
class RecordingHarvest : public HarvestListener, public ClientStorage {
 public:
  void begun(const HarvestBegin& begin) override {
    begins.push_back(begin);
    events.emplace_back("begun");
  }
  void counting() override { events.emplace_back("counting"); }
  void total_known(const HarvestTotal& total) override {
    totals.push_back(total);
    events.emplace_back("total");
  }
  void page_done(const HarvestPage& page) override {
    pages.push_back(page);
    events.emplace_back("page");
  }
  void waiting(const Wait& wait) override { waits.push_back(wait); }
  void finished(const HarvestEnd& end) override {
    ends.push_back(end);
    events.emplace_back("end");
  }
  void set_number(const std::string& key, long long value) override { stored[key] = value; }

  // The probes for the feed's size this harvest made.
  long probes() const { return std::count(events.begin(), events.end(), "counting"); }
  // The progress bar's values, page by page.
  std::vector<double> fractions() const {
    std::vector<double> out;
    for (const HarvestPage& page : pages) out.push_back(page.fraction);
    return out;
  }
  // The one end every harvest has; nothing when there was none or more than one.
  std::optional<HarvestOutcome> outcome() const {
    return ends.size() == 1 ? std::optional(ends[0].outcome) : std::nullopt;
  }

  // Every event but the waits, which are many and kept apart.
  std::vector<std::string> events;
  std::vector<HarvestBegin> begins;
  std::vector<HarvestTotal> totals;
  std::vector<HarvestPage> pages;
  std::vector<Wait> waits;
  std::vector<HarvestEnd> ends;
  std::map<std::string, long long> stored;
};

}  // namespace loomhaven::testing
