#!/usr/bin/env python3
"""The offline site in headless Chromium: a sample account's site is written, then its
index, a month page, a month page of the owner's post list and of the guestbook, a year's
review and the people page are loaded from disk with every picture (the lazy ones too),
searches are made through the address (one finds a post of the post list alone) and their
results followed, and every request the browser made is looked at. The index's 那年今日, worked out
by the page's script for days named in the address, and each year page's counts are held
against what the memories' own code says of the same account. A page made broken on
purpose shows that the checks see what they look for. Then the same for the site of an
account harvested from fakeqzone into an archive, its post list and guestbook with it
(written while the double runs, loaded after it has stopped).

usage: site_in_browser.py SITE_SAMPLE_PROGRAM SITE_FROM_FAKEQZONE_PROGRAM
                          SITE_MEMORIES_EXPECTED_PROGRAM [CHROMIUM]
"""

import datetime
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
POST_LIST_PHRASE = "只在全部说说里的旧事"
# The sample's owner's lists: posts and guestbook messages.
SAMPLE_OWNER_LISTS = ["300", "60"]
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

# The index's 那年今日 as the script left it.
ON_THIS_DAY = """(() => {
  const card = document.getElementById('on-this-day');
  return {
    heading: document.getElementById('on-this-day-when').textContent,
    empty: (card.querySelector('.empty') || {}).textContent || '',
    years: [...card.querySelectorAll('.memory-year')].map((y) => ({
      label: y.querySelector('h3').textContent,
      links: [...y.querySelectorAll('a.memory')].map((a) => a.getAttribute('href')),
    })),
    elements: card.querySelectorAll('script, .text *').length,
  };
})()"""

# Days around the leap day and New Year, an ordinary one, and one before the account's
# first item (nothing in earlier years).
MEMORY_DAYS = ["2025-02-28", "2024-02-29", "2024-02-28", "2023-03-01", "2024-12-30",
               "2025-01-02", "2019-06-15", "2013-03-25"]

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
    {"list": "posts", "q": "整理旧照片"},
    {"list": "guestbook", "from": "2020-01-01"},
    {"person": "30001"},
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


def check_memories(checks, browser, site, account, expected, memories_expected):
    # 那年今日 for each day named in the address: the same days, labels and items as the
    # memories' own code gives, text only, from local files only.
    shown_any = False
    for day in MEMORY_DAYS:
        load(browser, (site / "index.html").as_uri() + "#today=" + day)
        card = browser.evaluate(ON_THIS_DAY)
        want = expected["days"][day]
        got = {"heading": card["heading"] or card["empty"],
               "years": [{"label": y["label"], "links": y["links"]} for y in card["years"]]}
        checks.check("那年今日 on %s" % day, got == want and card["elements"] == 0,
                     "shown %s, expected %s" % (got, want))
        shown_any |= bool(card["years"])
        images = browser.evaluate(BROKEN_IMAGES)
        far = outside(browser.requested_urls(), account)
        checks.check("那年今日 on %s: no console error, no request outside, no broken picture" % day,
                     not browser.console_errors() and not far and not images["broken"],
                     "%s %s %s" % (browser.console_errors()[:3], far[:3], images["broken"][:3]))
    checks.check("那年今日 found items on some of the days", shown_any)

    # The page's reckoning for every day of a year, with a common and a leap February.
    every_day = [(datetime.date(2024, 6, 1) + datetime.timedelta(days=n)).isoformat()
                 for n in range(400)]
    expected_days = json.loads(subprocess.run(
        [memories_expected, str(site.parent.parent / "expected"), "1200"] + every_day,
        check=True, stdout=subprocess.PIPE, text=True).stdout)["days"]
    load(browser, (site / "index.html").as_uri())
    shown = browser.evaluate("%s.reduce((out, day) => (out[day] = window.loomhavenMemories.on(day), "
                             "out), {})" % json.dumps(every_day))
    differ = [(d, shown.get(d), expected_days[d]) for d in every_day if shown.get(d) != expected_days[d]]
    headings = [expected_days[d]["heading"] for d in every_day]
    checks.check("那年今日 of every day of a year", not differ, str(differ[:2]))
    checks.check("those days include nearest days before and after",
                 any("天前" in h for h in headings) and any("天后" in h for h in headings),
                 str(headings[:5]))
    empty_day = expected["days"]["2013-03-25"]
    checks.check("a day before the first item shows that nothing is there",
                 empty_day["years"] == [] and empty_day["heading"] == "前后一周都没有往年的内容")

    # A card's link opens its message.
    load(browser, (site / "index.html").as_uri() + "#today=2024-02-29")
    href = browser.evaluate("document.querySelector('#on-this-day a.memory').href")
    load(browser, href)
    anchor = urllib.parse.urlsplit(href).fragment
    checks.check("a 那年今日 card opens its message",
                 browser.evaluate("!!document.getElementById(%r)" % anchor), href)

    # Each year of the index's chart leads to its review, whose counts are the core's.
    load(browser, (site / "index.html").as_uri())
    linked = browser.evaluate(
        "[...document.querySelectorAll('a.year-link')].map((a) => a.getAttribute('href'))")
    checks.check("the chart links every year with a review",
                 linked == ["years/%s.html" % y for y in sorted(expected["reviews"])], str(linked))
    browser.evaluate("document.querySelector('a.year-link[href=\"years/2019.html\"]')"
                     ".dispatchEvent(new MouseEvent('click', {bubbles: true}))")
    browser.wait_for("Page.loadEventFired")
    checks.check("tapping a year of the chart opens its review",
                 browser.evaluate("document.title").startswith("2019 年度回顾"),
                 browser.evaluate("location.href"))
    wrong = []
    for year, counts in sorted(expected["reviews"].items()):
        load(browser, (site / "years" / ("%s.html" % year)).as_uri())
        shown = browser.evaluate(
            "[...document.querySelectorAll('#totals li b')].map((b) => b.textContent)")
        if shown[:3] != ["{:,}".format(n) for n in counts] or browser.console_errors():
            wrong.append((year, shown, counts, browser.console_errors()[:2]))
        if outside(browser.requested_urls(), account):
            wrong.append((year, outside(browser.requested_urls(), account)[:2]))
    checks.check("every year page shows the core's counts, without console error or outside "
                 "request", not wrong, str(wrong[:3]))


def search(browser, site, fragment):
    load(browser, (site / "search.html").as_uri() + "#" + fragment)
    return browser.evaluate(SEARCH_RESULTS)


def newest_page_with(folder, marker):
    """The newest month page of a list's folder whose text holds `marker`."""
    for page in sorted(folder.glob("*.html"), reverse=True):
        if marker in page.read_text(encoding="utf-8"):
            return page
    return None


def check_owner_lists(checks, browser, site, account, phrase, name):
    # A month page of each of the owner's lists, with its pictures and avatars from disk.
    for label, page in (("post list month page", newest_page_with(site / "posts", 'class="pic"')),
                        ("guestbook month page", newest_page_with(site / "guestbook", "<img"))):
        checks.check("%s: %s exists" % (name, label), page is not None)
        if page is not None:
            check_page(checks, browser, page.as_uri(), "%s: %s" % (name, label), account)
    # A post of the post list alone is found, under its list, and its link opens it.
    found = search(browser, site, "q=" + urllib.parse.quote(phrase))
    checks.check("%s: search finds a post of the post list" % name,
                 len(found["texts"]) == 1 and phrase in found["texts"][0]
                 and found["tags"] == ["全部说说"], str(found))
    checks.check("%s: that search without console error" % name, not browser.console_errors(),
                 str(browser.console_errors()[:3]))
    far = outside(browser.requested_urls(), account)
    checks.check("%s: that search requests nothing outside the folder" % name, not far, str(far[:3]))
    if found["hrefs"]:
        target = urllib.parse.urlsplit(found["hrefs"][0])
        load(browser, found["hrefs"][0])
        shown = browser.evaluate(
            "(document.getElementById(%r) || {}).textContent || ''" % target.fragment)
        checks.check("%s: the result's link opens its post" % name,
                     target.path.endswith(".html") and "/posts/" in target.path and phrase in shown,
                     found["hrefs"][0])


def main():
    if len(sys.argv) not in (4, 5):
        print(__doc__)
        return 2
    sample, from_fakeqzone, memories_expected = sys.argv[1], sys.argv[2], sys.argv[3]
    chromium = sys.argv[4] if len(sys.argv) == 5 else shutil.which("chromium") or "/usr/bin/chromium"
    work = pathlib.Path(tempfile.mkdtemp(prefix="loomhaven-site-browser-"))
    checks = Checks()
    try:
        account = work / "12345"
        subprocess.run([sample, str(account), "1200", "4"] + SAMPLE_OWNER_LISTS, check=True,
                       stdout=subprocess.DEVNULL)
        site = account / "site"
        newest_month = sorted((site / "says").glob("*.html"))[-1]
        with Chromium(chromium) as browser:
            for name, page in (("index", site / "index.html"), ("month page", newest_month),
                               ("people page", site / "people.html"),
                               ("year page", site / "years" / "2023.html")):
                check_page(checks, browser, page.as_uri(), name, account)

            expected = json.loads(subprocess.run(
                [memories_expected, str(work / "expected"), "1200"] + MEMORY_DAYS, check=True,
                stdout=subprocess.PIPE, text=True).stdout)
            check_memories(checks, browser, site, account, expected, memories_expected)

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

            check_owner_lists(checks, browser, site, account, POST_LIST_PHRASE, "sample")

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
            known, known_post, post_day = subprocess.run(
                [from_fakeqzone, str(harvested), "300"], check=True, stdout=subprocess.PIPE,
                text=True).stdout.strip().split("\n")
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
            check_owner_lists(checks, browser, site, harvested, known_post, "harvested")

            # 那年今日 a year after a post that never reached the feed holds it, from the post
            # list's page.
            year_later = "%d%s" % (int(post_day[:4]) + 1, post_day[4:])
            load(browser, (site / "index.html").as_uri() + "#today=" + year_later)
            card = browser.evaluate(ON_THIS_DAY)
            links = [link for year in card["years"] for link in year["links"]]
            opened = ""
            for link in links:
                if link.startswith("posts/"):
                    path, anchor = link.split("#")
                    load(browser, (site / path).as_uri() + "#" + anchor)
                    opened += browser.evaluate(
                        "(document.getElementById(%r) || {}).textContent || ''" % anchor)
            checks.check("harvested: 那年今日 holds a post that never reached the feed",
                         known_post in opened and len(links) == len(set(links)),
                         "%s on %s: %s" % (known_post, year_later, links[:5]))
    finally:
        shutil.rmtree(work, ignore_errors=True)
    print("%d passed, %d failed" % (checks.passed, checks.failed))
    return 0 if checks.failed == 0 else 1


if __name__ == "__main__":
    sys.exit(main())
