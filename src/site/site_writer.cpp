#include "site/site_writer.h"

#include <sys/stat.h>

#include <cstdio>
#include <regex>
#include <set>

#include "files/atomic_file.h"
#include "files/private_files.h"
#include "memories/year_review.h"
#include "model/account_files.h"
#include "site/index_page.h"
#include "site/memory_data.h"
#include "site/month_page.h"
#include "site/people_page.h"
#include "site/search_data.h"
#include "site/search_page.h"
#include "site/site_assets.h"
#include "site/site_memories.h"
#include "site/site_plan.h"
#include "site/year_page.h"
#include "sources/source_page.h"

namespace loomhaven::site {

namespace {

// Whether the file already holds exactly `content`: the size first, then the bytes.
bool holds(const std::filesystem::path& path, std::string_view content) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode) ||
      static_cast<std::size_t>(info.st_size) != content.size()) {
    return false;
  }
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return false;
  std::string existing(content.size(), '\0');
  const std::size_t read = std::fread(existing.data(), 1, existing.size(), file);
  std::fclose(file);
  return read == content.size() && existing == content;
}

// A name this writer gives a list's page: "2019-03.html", "undated-p2.html".
bool is_page_name(const std::string& name) {
  static const std::regex page(R"((\d{4}-\d{2}|undated)(-p[1-9]\d*)?\.html)");
  return std::regex_match(name, page);
}

// A name this writer gives a year's review: "2019.html".
bool is_year_page_name(const std::string& name) {
  static const std::regex page(R"(\d{4}\.html)");
  return std::regex_match(name, page);
}

class Output {
 public:
  explicit Output(const std::filesystem::path& account_folder)
      : account_(account_folder), site_(site_folder(account_folder)) {}

  void put(const std::string& relative, std::string_view content) {
    produced_.insert(relative);
    ready((std::filesystem::path(account_files::site) / relative).parent_path());
    const std::filesystem::path path = site_ / relative;
    if (holds(path, content)) {
      ++report_.unchanged;
      return;
    }
    // The site is made again from the archive whenever it is lost, so a page need not
    // wait for the disk; the rename still means a reader never sees half a page.
    write_file_atomically(path, content, Durability::unsynced);
    report_.written.push_back(relative);
  }

  // Removes the pages of a list folder that this writing did not produce: only files named
  // as the writer names pages, in a folder that is no link.
  void remove_stale_pages(std::string_view folder, bool (*is_ours)(const std::string&)) {
    ready(std::filesystem::path(account_files::site) / folder);
    std::error_code ec;
    for (std::filesystem::directory_iterator it(site_ / folder, ec), end; !ec && it != end;
         it.increment(ec)) {
      const std::string name = it->path().filename().string();
      const std::string relative = std::string{folder} + "/" + name;
      if (!is_ours(name) || !is_plain_file(it->path()) || produced_.contains(relative)) {
        continue;
      }
      std::error_code remove_ec;
      if (std::filesystem::remove(it->path(), remove_ec)) report_.removed.push_back(relative);
    }
  }

  // Whether the site folder has an entry of this name, a link or anything else.
  bool has_entry(std::string_view name) const {
    std::error_code ec;
    return std::filesystem::symlink_status(site_ / name, ec).type() !=
           std::filesystem::file_type::not_found;
  }

  SiteWriteReport take() { return std::move(report_); }

 private:
  // Every folder on the way is ours and no link: checked (or made) once per writing,
  // before the first look inside it.
  void ready(const std::filesystem::path& relative_folder) {
    if (ready_.insert(relative_folder).second) make_private_subfolder(account_, relative_folder);
  }

  std::filesystem::path account_;
  std::filesystem::path site_;
  std::set<std::filesystem::path> ready_;
  std::set<std::string> produced_;
  SiteWriteReport report_;
};

}  // namespace

std::filesystem::path site_folder(const std::filesystem::path& account_folder) {
  return account_folder / account_files::site;
}

SiteWriteReport write_site(const SiteInput& input, const std::filesystem::path& account_folder,
                           const SiteOptions& options) {
  const SitePlan plan = plan_site(input);
  LocalFiles files(account_folder);
  const PeopleByUin people = people_by_uin(input);
  const memories::MemoryItems memory_items = site_memory_items(input);
  Output output(account_folder);

  if (input.owner.empty()) {
    output.put("assets/site.css", site_css);
  } else {
    output.put("assets/site.css", std::string{site_css} + std::string{owner_lists_css});
  }
  output.put("assets/site.js", site_js);
  for (std::size_t page = 0; page < plan.pages.size(); ++page) {
    output.put(plan.pages[page].path, month_page(input, plan, page, people, files));
  }
  for (const ResultList* list : message_lists()) {
    output.remove_stale_pages(list->site_slug, is_page_name);
  }
  // The owner's lists' folders too, also when they are no longer shown; none is made for a
  // list the site never showed.
  for (const sources::ListSource& list : sources::list_sources()) {
    if (output.has_entry(list.site_slug)) output.remove_stale_pages(list.site_slug, is_page_name);
  }
  std::vector<int> review_years;
  if (options.year_pages) {
    review_years = memories::review_years(memory_items);
    const auto held = [&files](const memories::MemoryItem& item) {
      return files.has(item.picture);
    };
    for (const int year : review_years) {
      const auto review = memories::year_review(memory_items, year, input.account.uin, held);
      output.put(year_page_path(year),
                 year_page(input, plan, *review, review_years, people, files));
    }
  }
  output.remove_stale_pages("years", is_year_page_name);
  output.put("people.html", people_page(input, files));
  output.put("search.html", search_page(input));
  output.put("data/search.js", search_data(input, plan));
  output.put("data/memories.js", memory_data(memory_items, plan, files));
  // The index last: a site whose index exists is complete.
  output.put("index.html", index_page(input, plan, files, review_years));
  return output.take();
}

}  // namespace loomhaven::site
