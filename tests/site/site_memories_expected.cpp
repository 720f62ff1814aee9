// site-memories-expected FOLDER MESSAGES DATE...: what the site of site-sample's account
// (MESSAGES messages) should show, worked out by the memories' own code: for each DATE
// (YYYY-MM-DD) its 那年今日, the heading and each year's label and item links; for each
// year with a review, its three counts. Printed as JSON for the browser test, which holds
// the script's card and the year pages against it. FOLDER receives the sample's pictures.
#include <cstdio>
#include <exception>
#include <nlohmann/json.hpp>
#include <string>

#include "memories/on_this_day.h"
#include "memories/year_review.h"
#include "site/site_memories.h"
#include "site/site_plan.h"
#include "site_sample/site_sample.h"

int main(int argc, char** argv) {
  using namespace loomhaven;
  if (argc < 3) {
    std::fprintf(stderr, "usage: site-memories-expected FOLDER MESSAGES DATE...\n");
    return 2;
  }
  try {
    site_sample::SampleOptions options;
    options.messages = std::stoul(argv[2]);
    const site::SiteInput input = site_sample::make_sample(argv[1], options);
    const site::SitePlan plan = site::plan_site(input);
    const memories::MemoryItems items = site::site_memory_items(input);
    nlohmann::json out;
    for (int i = 3; i < argc; ++i) {
      DateTime today;
      if (std::sscanf(argv[i], "%d-%d-%d", &today.year, &today.month, &today.day) != 3) return 2;
      const memories::OnThisDay shown = memories::on_this_day(items, today);
      nlohmann::json years = nlohmann::json::array();
      for (const memories::MemoryYear& year : shown.years) {
        nlohmann::json links = nlohmann::json::array();
        for (const memories::MemoryItem* item : year.items) {
          links.push_back(site::item_link(plan, *item));
        }
        years.push_back({{"label", year.label}, {"links", links}});
      }
      out["days"][argv[i]] = {{"heading", memories::on_this_day_heading(shown)}, {"years", years}};
    }
    for (const int year : memories::review_years(items)) {
      const auto review = memories::year_review(items, year, input.account.uin, {});
      out["reviews"][std::to_string(year)] = review->counts;
    }
    std::printf("%s\n", out.dump().c_str());
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "site-memories-expected: %s\n", e.what());
    return 1;
  }
}
