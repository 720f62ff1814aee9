#include "cli/export_run.h"

#include "account/export_all.h"
#include "archive/held_source_lists.h"
#include "export/export_list.h"
#include "harvest/summary_values.h"
#include "model/result_lists.h"
#include "site/archive_site.h"

namespace loomhaven::cli {

void export_asked(const SessionState& state, const Options& options, Archive* archive,
                  const ExportServices& services, const ListPictureProgress& pictures) {
  ExportAllFollowers followers;
  followers.done = [&services](const ExportResult& result) {
    report_export(result, services.status);
  };
  followers.pictures = pictures;
  // The posts and the guestbook come from the archive alone; without one only the feed's
  // lists are written.
  export_all(
      state.snapshot(), archive != nullptr ? held_source_lists(*archive) : sources::SourceLists{},
      ExportAllPlan{options.formats, options.site}, services,
      archive != nullptr ? site::archive_avatars(*archive) : site::StoredAvatars{}, followers);
}

std::string summary_text(const StateSnapshot& s, const Endpoints& endpoints) {
  const SummaryValues values = summarise(s, endpoints);
  std::string text;
  for (const ResultList& list : result_lists()) {
    text += std::string{list.title} + ": " + std::to_string(list.size(s)) + "\n";
  }
  text += "最早的说说: " + values.earliest_time;
  // With no posts the time value is still printed, but no content follows it.
  if (!s.user_says.empty()) text += "  " + values.earliest_content;
  text += "\n好友交互排行榜:\n";
  if (values.ranking.empty()) text += "  无\n";
  for (const RankingRow& row : values.ranking) text += "  " + row.position + " " + row.label + "\n";
  return text;
}

}  // namespace loomhaven::cli
