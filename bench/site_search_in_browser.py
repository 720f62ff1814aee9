#!/usr/bin/env python3
"""Search over the offline site of 100,000 messages, measured inside headless Chromium.

Writes a sample account's site (no pictures: the search does not look at them), opens
its search page from disk, and times in the page itself (performance.now):
  - the scan of all messages for several kinds of query, 20 runs each (median, max);
  - a search through the address (search.html#q=...), scan and the first 100 results
    drawn, as a person sees it, 7 runs each (median, max).
Prints the figures and the 50 ms target, which the medians are held to: on a machine
shared with other work the slowest run mostly measures the others.

usage: site_search_in_browser.py [SITE_SAMPLE_PROGRAM] [MESSAGES]
"""

import json
import pathlib
import shutil
import subprocess
import sys
import tempfile
import time
import urllib.parse

ROOT = pathlib.Path(__file__).resolve().parents[1]
sys.path.insert(0, str(ROOT / "tools" / "browser"))
from cdp_pipe import Chromium  # noqa: E402

TARGET_MS = 50.0
QUERIES = [
    ("rare phrase", {"q": "灯塔日记"}),
    ("common word", {"q": "天气很好"}),
    ("latin, any case", {"q": "The QUICK"}),
    ("two words", {"q": "海边 电影"}),
    ("no match", {"q": "不存在的词语"}),
    ("filters only", {"list": "leaves", "person": "20001", "from": "2016-01-01", "to": "2020-12-31"}),
    ("word and filters", {"q": "生日", "list": "says", "from": "2018-01-01"}),
]

TIME_SCAN = """(() => {
  const p = Object.assign({q: '', list: '', person: '', from: '', to: ''}, %s);
  const runs = [];
  let count = 0;
  for (let i = 0; i < 20; i++) {
    const started = performance.now();
    count = window.loomhavenSearch.search(p).length;
    runs.push(performance.now() - started);
  }
  runs.sort((a, b) => a - b);
  return {median: runs[10], max: runs[19], count: count};
})()"""

ADDRESS_SEARCH = """(async () => {
  const runs = [];
  for (let run = 0; run < 7; run++) {
    location.hash = '';
    await new Promise((done) => setTimeout(done, 20));
    window.loomhavenSearch.last = null;
    location.hash = %s;
    for (let i = 0; i < 400 && !window.loomhavenSearch.last; i++) {
      await new Promise((done) => setTimeout(done, 5));
    }
    runs.push(window.loomhavenSearch.last);
  }
  runs.sort((a, b) => a.totalMs - b.totalMs);
  return {median: runs[3], max: runs[6]};
})()"""


def main():
    sample = sys.argv[1] if len(sys.argv) > 1 else str(ROOT / "build/release/tools/site_sample/site-sample")
    messages = sys.argv[2] if len(sys.argv) > 2 else "100000"
    work = pathlib.Path(tempfile.mkdtemp(prefix="loomhaven-search-bench-"))
    try:
        account = work / "12345"
        subprocess.run([sample, str(account), messages, "0"], check=True, stdout=subprocess.DEVNULL)
        data_mb = (account / "site/data/search.js").stat().st_size / 1e6
        with Chromium() as browser:
            started = time.monotonic()
            browser.navigate((account / "site/search.html").as_uri())
            browser.evaluate("""(async () => {
              while (!window.loomhavenSearch) await new Promise((d) => setTimeout(d, 10));
            })()""")
            load_ms = (time.monotonic() - started) * 1000
            count = browser.evaluate("window.LOOMHAVEN_SEARCH.items.length")
            print("search page with %d messages (%.1f MB of data) loaded in %.0f ms"
                  % (count, data_mb, load_ms))
            print("%-18s %10s %10s %9s" % ("scan", "median ms", "max ms", "found"))
            worst = 0.0
            for name, params in QUERIES:
                r = browser.evaluate(TIME_SCAN % json.dumps(params))
                worst = max(worst, r["median"])
                print("%-18s %10.2f %10.2f %9d" % (name, r["median"], r["max"], r["count"]))
            print("%-18s %10s %10s %10s %9s"
                  % ("address search", "scan ms", "median ms", "max ms", "found"))
            for name, params in QUERIES:
                fragment = "#" + urllib.parse.urlencode(params)
                r = browser.evaluate(ADDRESS_SEARCH % json.dumps(fragment))
                median, slowest = r["median"], r["max"]
                worst = max(worst, median["totalMs"])
                print("%-18s %10.2f %10.2f %10.2f %9d" % (name, median["scanMs"], median["totalMs"],
                                                          slowest["totalMs"], median["count"]))
            errors = browser.console_errors()
            if errors:
                print("console errors: %s" % errors[:3])
                return 1
        print("slowest median %.2f ms; target %.0f ms: %s"
              % (worst, TARGET_MS, "met" if worst <= TARGET_MS else "MISSED"))
        return 0
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
