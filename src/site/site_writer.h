// Writes the browsable offline site into "{account folder}/site": the index with the data
// of its 那年今日, a page per month part of each list, a review page per year, the people
// page, the search page with its data, and the style sheet and script. A page whose text is
// unchanged is left untouched, so an update rewrites only the months that changed (and the index
// and search data when they did); pages of months that no longer exist are removed.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "site/site_input.h"

namespace loomhaven::site {

struct SiteWriteReport {
  std::vector<std::string> written;  // paths relative to the site folder, in writing order
  std::size_t unchanged = 0;
  std::vector<std::string> removed;
};

struct SiteOptions {
  // A review page per year ("years/2019.html"), linked from the index's chart.
  bool year_pages = true;
};

// The site folder of an account folder.
std::filesystem::path site_folder(const std::filesystem::path& account_folder);

// Pictures and avatars of the input are paths relative to `account_folder`; those not on
// disk are shown as a note or an initial instead of a broken picture. Throws FileError
// when a folder or file cannot be written; the pages written before stay.
SiteWriteReport write_site(const SiteInput& input, const std::filesystem::path& account_folder,
                           const SiteOptions& options = {});

}  // namespace loomhaven::site
