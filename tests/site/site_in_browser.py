#!/usr/bin/env python3
"""The offline site in headless Chromium: a sample account's site is written, then its
index, a month page and the people page are loaded from disk with every picture (the
lazy ones too), a search is made through the address and its result followed, and every
request the browser made is looked at. A page made broken on purpose shows that the
checks see what they look for. Then the same for the site of an account harvested from
fakeqzone into an archive (written while the double runs, loaded after it has stopped).

usage: site_in_browser.py SITE_SAMPLE_PROGRAM SITE_FROM_FAKEQZONE_PROGRAM [CHROMIUM]
"""

import json
import os
import pathlib
import shutil
import subprocess
import sys
import tempfile
import urllib.parse

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[2] / "tools" / "browser"))
from cdp_pipe import BROKEN_IMAGES, Chromium  # noqa: E402

KNOWN_PHRASE = "灯塔日记"
MARKUP_TEXT = '<script>alert("x")</script> & <img src="https://evil.example/x.png"> 不是标记'

# Waits for the search page to have run its search, then reads the results as shown.
SEARCH_RESULTS = """(async () => {
  for (let i = 0; i < 200 && !(window.loomhavenSearch && window.loomhavenSearch.last); i++) {
    await new Promise((done) => setTimeout(done, 25));
  }
  const results = [...document.querySelectorAll('#results .result')];
  return {
    last: window.loomhavenSearch && window.loomhavenSearch.last,
    texts: results.map((r) => r.querySelector('.snippet').textContent),
    hrefs: results.map((r) => r.querySelector('.snippet').href),
    tags: results.map((r) => r.querySelector('.tag').textContent),
    names: results.map((r) => (r.querySelector('.name') || {}).textContent || ''),
    times: results.map((r) => r.querySelector('.meta span:last-child').textContent),
    elements: document.querySelectorAll('#results script, #results img').length,
  };
})()"""


# The page's search against a plain filter over the same data, for a table of cases: the
# same messages, in the same order.
SEARCH_AGREES = """(() => {
  const data = window.LOOMHAVEN_SEARCH;
  const cases = %s;
  return cases.map((c) => {
    const p = Object.assign({q: '', list: '', person: '', from: '', to: ''}, c);
    const terms = p.q.toLowerCase().split(/\\s+/).filter(Boolean);
    const list = data.lists.findIndex((l) => l[0] === p.list);
    const expected = [];
    data.items.forEach((item, i) => {
      if (p.list && item[0] !== list) return;
      if (p.person && (item[2] < 0 || data.people[item[2]][0] !== p.person)) return;
      if ((p.from || p.to) && item[1] === '') return;
      if (p.from && item[1].slice(0, 10) < p.from) return;
      if (p.to && item[1].slice(0, 10) > p.to) return;
      if (terms.every((t) => item[3].toLowerCase().includes(t))) expected.push(i);
    });
    const got = window.loomhavenSearch.search(p);
    return {case: c, expected: expected.length,
            same: got.length === expected.length && got.every((v, i) => v === expected[i])};
  });
})()"""

SEARCH_CASES = [
    {"q": "天气很好"},
    {"q": "THE quick 海边"},
    {"from": "2023-05-01"},
    {"to": "2022-12-31"},
    {"from": "2022-03-01", "to": "2022-03-31", "q": "今天"},
    {"from": "2024-12-31", "to": "2024-12-31"},
    {"to": "1999-01-01"},
    {"list": "others"},
    {"list": "leaves", "person": "20001", "q": "留言"},
    {"person": "20000", "from": "2023-01-01"},
]


class Checks:
    def __init__(self):
        self.passed = 0
        self.failed = 0

    def check(self, name, ok, detail=""):
        if ok:
            self.passed += 1
            print("ok      " + name)
        else:
            self.failed += 1
            print("FAILED  %s %s" % (name, detail))


def load(browser, url):
    # A full load every time, also when only the fragment differs from the last address.
    browser.navigate("about:blank")
    browser.clear_events()
    browser.navigate(url)


def outside(urls, folder):
    inside = pathlib.Path(folder).resolve().as_uri() + "/"
    return [u for u in urls if not (u.startswith(inside) or u.startswith("data:"))]


def check_page(checks, browser, url, name, folder):
    load(browser, url)
    images = browser.evaluate(BROKEN_IMAGES)
    checks.check(name + ": pictures load", images["total"] > 0 and not images["broken"],
                 "%d pictures, broken: %s" % (images["total"], images["broken"][:3]))
    errors = browser.console_errors()
    checks.check(name + ": no console error", not errors, str(errors[:3]))
    far = outside(browser.requested_urls(), folder)
    checks.check(name + ": no request leaves the folder", not far, str(far[:3]))
    return images, errors, far


def search(browser, site, fragment):
    load(browser, (site / "search.html").as_uri() + "#" + fragment)
    return browser.evaluate(SEARCH_RESULTS)


def main():
    if len(sys.argv) not in (3, 4):
        print(__doc__)
        return 2
    sample, from_fakeqzone = sys.argv[1], sys.argv[2]
    chromium = sys.argv[3] if len(sys.argv) == 4 else shutil.which("chromium") or "/usr/bin/chromium"
    work = pathlib.Path(tempfile.mkdtemp(prefix="loomhaven-site-browser-"))
    checks = Checks()
    try:
        account = work / "12345"
        subprocess.run([sample, str(account), "1200"], check=True, stdout=subprocess.DEVNULL)
        site = account / "site"
        newest_month = sorted((site / "says").glob("*.html"))[-1]
        with Chromium(chromium) as browser:
            for name, page in (("index", site / "index.html"), ("month page", newest_month),
                               ("people page", site / "people.html")):
                check_page(checks, browser, page.as_uri(), name, account)

            # A search through the address finds the known message; its link leads to it.
            found = search(browser, site, "q=" + urllib.parse.quote(KNOWN_PHRASE))
            checks.check("search in the address finds the known message",
                         len(found["texts"]) == 1 and KNOWN_PHRASE in found["texts"][0],
                         str(found))
            checks.check("search page: no console error", not browser.console_errors(),
                         str(browser.console_errors()[:3]))
            far = outside(browser.requested_urls(), account)
            checks.check("search page: no request leaves the folder", not far, str(far[:3]))
            if found["hrefs"]:
                target = urllib.parse.urlsplit(found["hrefs"][0])
                load(browser, found["hrefs"][0])
                shown = browser.evaluate(
                    "(document.getElementById(%r) || {}).textContent || ''" % target.fragment)
                checks.check("the result's link opens its message", KNOWN_PHRASE in shown, shown)

            # Markup in a message is found as text and shown as text.
            found = search(browser, site, "q=" + urllib.parse.quote("不是标记"))
            checks.check("markup in a message stays text in the results",
                         found["texts"] == [MARKUP_TEXT] and found["elements"] == 0, str(found))

            # The filters: one list, one person, a date range, all in the address.
            found = search(browser, site, "list=leaves&person=20001&from=2024-01-01&to=2024-06-30")
            checks.check(
                "filters by list, person and dates",
                found["last"]["count"] > 0 and set(found["tags"]) == {"留言"}
                and set(found["names"]) == {"Bob"}
                and all("2024-01-01" <= t[:10] <= "2024-06-30" for t in found["times"]),
                str({k: found[k][:3] for k in ("tags", "names", "times")}))

            # Every way of filtering finds exactly what a plain filter over the data finds.
            agreed = browser.evaluate(SEARCH_AGREES % json.dumps(SEARCH_CASES))
            checks.check("the search finds exactly what a plain filter finds",
                         all(a["same"] for a in agreed)
                         and any(a["expected"] > 0 for a in agreed if "from" in a["case"]),
                         str([a for a in agreed if not a["same"]]))

            # The search box of any page leads to the search page with the words.
            load(browser, (site / "index.html").as_uri())
            browser.evaluate("""(() => {
              const form = document.querySelector('form.quick-search');
              form.elements.q.value = '%s';
              form.requestSubmit();
            })()""" % KNOWN_PHRASE)
            browser.wait_for("Page.loadEventFired")
            found = browser.evaluate(SEARCH_RESULTS)
            checks.check("the search box of the index searches", len(found["texts"]) == 1,
                         str(found))

            # A page broken on purpose: the same checks must fail on it.
            bad = site / "says" / "broken-on-purpose.html"
            bad.write_text('<!DOCTYPE html><html><head><meta charset="UTF-8"></head><body>'
                           '<img src="../../images/not-there.jpg">'
                           '<img src="http://pictures.invalid/remote.png">'
                           '<script>console.error("broken on purpose")</script></body></html>',
                           encoding="utf-8")
            load(browser, bad.as_uri())
            images = browser.evaluate(BROKEN_IMAGES)
            checks.check("the checks see a broken page",
                         len(images["broken"]) == 2 and browser.console_errors()
                         and outside(browser.requested_urls(), account),
                         "broken %s, errors %s, outside %s" % (
                             images["broken"], browser.console_errors(),
                             outside(browser.requested_urls(), account)))

            # The site of an archive harvested from the service double.
            harvested = work / "123456789"
            known = subprocess.run([from_fakeqzone, str(harvested), "300"], check=True,
                                   stdout=subprocess.PIPE, text=True).stdout.strip()
            site = harvested / "site"
            months = sorted(p for p in (site / "says").glob("*.html"))
            for name, page in (("harvested index", site / "index.html"),
                               ("harvested month page", months[-1])):
                check_page(checks, browser, page.as_uri(), name, harvested)
            found = search(browser, site, "q=" + urllib.parse.quote(known))
            checks.check("harvested: search in the address finds a known post",
                         known != "" and any(known in t for t in found["texts"]),
                         "%r in %s" % (known, found["texts"][:3]))
            checks.check("harvested: search without console error", not browser.console_errors(),
                         str(browser.console_errors()[:3]))
    finally:
        shutil.rmtree(work, ignore_errors=True)
    print("%d passed, %d failed" % (checks.passed, checks.failed))
    return 0 if checks.failed == 0 else 1


if __name__ == "__main__":
    sys.exit(main())
