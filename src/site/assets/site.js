// The offline site's only script: the search box of every page, the index's 那年今日 from
// data/memories.js, and the search page, which scans the messages of data/search.js one
// by one. Message texts are only ever put into the page as text nodes, never as markup.
'use strict';

// 那年今日: the items of today's month and day in earlier years, newest year first; when
// today has none, the nearest day within a week that has some, the coming day first at
// the same distance; on 28 February of a common year, 29 February joins it. The day is
// the reader's today, or the one the address names ("#today=2025-02-28").
(function () {
  var card = document.getElementById('on-this-day');
  var data = window.LOOMHAVEN_MEMORIES;
  if (!card || !data) return;
  var REACH = 7;
  var when = document.getElementById('on-this-day-when');
  var box = document.getElementById('on-this-day-years');

  function pad(n) { return (n < 10 ? '0' : '') + n; }

  function today() {
    var named = /(?:^#|&)today=(\d{4})-(\d{2})-(\d{2})(?:&|$)/.exec(location.hash);
    if (named) return new Date(Date.UTC(+named[1], +named[2] - 1, +named[3]));
    var now = new Date();
    return new Date(Date.UTC(now.getFullYear(), now.getMonth(), now.getDate()));
  }

  function isLeap(year) { return (year % 4 === 0 && year % 100 !== 0) || year % 400 === 0; }

  function dayItems(day) {
    var year = day.getUTCFullYear();
    var month = day.getUTCMonth() + 1;
    var keys = [pad(month) + '-' + pad(day.getUTCDate())];
    if (month === 2 && day.getUTCDate() === 28 && !isLeap(year)) keys.push('02-29');
    var found = [];
    keys.forEach(function (key) {
      (data.days[key] || []).forEach(function (item) { if (item[0] < year) found.push(item); });
    });
    if (keys.length > 1) {
      // Newest first across both days of a joined end of February; a date alone stands
      // at the start of its day.
      var at = function (item) { return item[2].length === 10 ? item[2] + ' 00:00' : item[2]; };
      found.sort(function (a, b) { return at(a) < at(b) ? 1 : at(a) > at(b) ? -1 : 0; });
    }
    return found;
  }

  function nearest(start) {
    for (var step = 0; step <= 2 * REACH; step++) {
      var offset = step % 2 === 1 ? (step + 1) / 2 : -(step / 2);
      var day = new Date(start.getTime() + offset * 86400000);
      var items = dayItems(day);
      if (items.length) return { day: day, offset: offset, items: items };
    }
    return null;
  }

  function distance(offset) { return Math.abs(offset) + (offset > 0 ? ' 天后' : ' 天前'); }

  function yearLabel(shown, year, items) {
    if (shown.offset === 0) return (shown.day.getUTCFullYear() - year) + ' 年前的今天 · ' + year;
    var days = {};
    items.forEach(function (item) { days[+item[2].slice(8, 10)] = true; });
    var month = +items[0][2].slice(5, 7);
    var list = Object.keys(days).map(Number).sort(function (a, b) { return a - b; });
    var date = year + '年' + month + '月' + list[0] + '日';
    if (list.length > 1) date += '、' + list.slice(1).join('日、') + '日';
    return distance(shown.offset) + ' · ' + date;
  }

  function element(tag, className, text) {
    var e = document.createElement(tag);
    if (className) e.className = className;
    if (text !== undefined) e.textContent = text;
    return e;
  }

  function itemCard(item) {
    var kind = data.kinds[item[1]];
    var card = element('a', 'memory');
    card.href = item[5];
    var meta = element('div', 'meta');
    meta.appendChild(element('span', 'tag l' + kind[1], kind[0]));
    meta.appendChild(element('span', 'time', item[2]));
    card.appendChild(meta);
    card.appendChild(element('p', 'text', item[3]));
    if (item[4]) {
      var img = element('img');
      img.src = item[4];
      img.alt = '图片';
      img.loading = 'lazy';
      card.appendChild(img);
    }
    return card;
  }

  // The day's memories: the heading and each year's label and items, newest year first.
  function memoriesOn(start) {
    var shown = nearest(start);
    if (!shown) return { heading: '前后一周都没有往年的内容', years: [] };
    var date = (shown.day.getUTCMonth() + 1) + '月' + shown.day.getUTCDate() + '日';
    var years = [];
    shown.items.forEach(function (item) {
      if (!years.length || years[years.length - 1].year !== item[0]) years.push({ year: item[0], items: [] });
      years[years.length - 1].items.push(item);
    });
    years.forEach(function (year) { year.label = yearLabel(shown, year.year, year.items); });
    return {
      heading: shown.offset === 0 ? date : '今天没有往年的内容 · ' + distance(shown.offset) + '，' + date,
      years: years,
    };
  }

  function show() {
    var memories = memoriesOn(today());
    box.textContent = '';
    if (!memories.years.length) {
      when.textContent = '';
      box.appendChild(element('p', 'empty', memories.heading));
      return;
    }
    when.textContent = memories.heading;
    memories.years.forEach(function (year) {
      var group = element('div', 'memory-year');
      group.setAttribute('data-year', year.year);
      group.appendChild(element('h3', '', year.label));
      var row = element('div', 'memory-items');
      year.items.forEach(function (item) { row.appendChild(itemCard(item)); });
      group.appendChild(row);
      box.appendChild(group);
    });
  }

  // For the tests: the memories of any day ("2025-02-28"), as the card would show them.
  window.loomhavenMemories = {
    on: function (day) {
      var parts = day.split('-').map(Number);
      var memories = memoriesOn(new Date(Date.UTC(parts[0], parts[1] - 1, parts[2])));
      return {
        heading: memories.heading,
        years: memories.years.map(function (year) {
          return { label: year.label, links: year.items.map(function (item) { return item[5]; }) };
        }),
      };
    },
  };

  window.addEventListener('hashchange', show);
  show();
})();

(function () {
  document.querySelectorAll('form.quick-search').forEach(function (form) {
    form.addEventListener('submit', function (event) {
      event.preventDefault();
      var q = form.elements.q.value.trim();
      location.href = form.getAttribute('data-target') + (q ? '#q=' + encodeURIComponent(q) : '');
    });
  });

  var app = document.getElementById('search-app');
  var data = window.LOOMHAVEN_SEARCH;
  if (!app || !data) return;

  var PAGE = 100;
  var items = data.items;
  var slugs = data.lists.map(function (l) { return l[0]; });
  // Every text in lower case, joined into one string with a separator no query word
  // holds, so that finding a word is one native scan of one string instead of one call
  // per message; starts[i] is where message i begins in it.
  var lowered = new Array(items.length);
  var starts = new Int32Array(items.length + 1);
  var offset = 0;
  for (var i = 0; i < items.length; i++) {
    lowered[i] = items[i][3].toLowerCase();
    starts[i] = offset;
    offset += lowered[i].length + 1;
  }
  starts[items.length] = offset;
  var joined = lowered.join('\u0000');

  var form = document.getElementById('search-form');
  var fields = ['q', 'list', 'person', 'from', 'to'];
  var summary = document.getElementById('summary');
  var results = document.getElementById('results');
  var more = document.getElementById('more');

  // The person filter offers each account number once, under the name met first.
  var personSelect = document.getElementById('person');
  var seen = {};
  data.people.forEach(function (p) {
    if (!p[0] || seen[p[0]]) return;
    seen[p[0]] = true;
    var option = document.createElement('option');
    option.value = p[0];
    option.textContent = p[1] + ' (' + p[0] + ')';
    personSelect.appendChild(option);
  });

  function paramsFromHash() {
    var read = new URLSearchParams(location.hash.replace(/^#/, ''));
    var p = {};
    fields.forEach(function (f) { p[f] = read.get(f) || ''; });
    return p;
  }

  function hashFromParams(p) {
    var write = new URLSearchParams();
    fields.forEach(function (f) { if (p[f]) write.set(f, p[f]); });
    return write.toString();
  }

  // The first message at or after `start` whose time is not after `bound` (or, with
  // `strictly`, is before it): the messages are newest first and undated ones last.
  function firstAtOrBefore(bound, strictly, start) {
    var low = start;
    var high = items.length;
    while (low < high) {
      var mid = (low + high) >> 1;
      var time = items[mid][1];
      var before = time !== '' && (strictly ? time < bound : time <= bound);
      if (before || time === '') high = mid; else low = mid + 1;
    }
    return low;
  }

  // Every filter must hold and every word of the query must occur. A date range narrows
  // the scan to its stretch of the newest-first messages; the longest word is looked for
  // in the joined text, and only the messages it occurs in are tested further.
  function search(p) {
    var terms = p.q.toLowerCase().split(/\s+/).filter(Boolean);
    terms.sort(function (a, b) { return b.length - a.length; });
    var list = p.list ? slugs.indexOf(p.list) : -1;
    if (p.list && list < 0) return [];
    var first = 0;
    var end = items.length;
    if (p.to) first = firstAtOrBefore(p.to + '\uffff', false, 0);
    if (p.from) end = firstAtOrBefore(p.from, true, first);
    if ((p.from || p.to) && end > first && items[end - 1][1] === '') {
      end = firstAtOrBefore('', false, first);  // undated messages are outside any range
    }

    function passes(i) {
      var item = items[i];
      if (list >= 0 && item[0] !== list) return false;
      if (p.person && (item[2] < 0 || data.people[item[2]][0] !== p.person)) return false;
      for (var t = 1; t < terms.length; t++) {
        if (lowered[i].indexOf(terms[t]) < 0) return false;
      }
      return true;
    }

    var found = [];
    if (terms.length === 0) {
      for (var i = first; i < end; i++) if (passes(i)) found.push(i);
      return found;
    }
    // Matches come in order, so the message of each is found by walking on from the last.
    var index = first;
    var stop = starts[end];
    for (var at = joined.indexOf(terms[0], starts[first]); at >= 0 && at < stop;) {
      while (starts[index + 1] <= at) index++;
      if (passes(index)) found.push(index);
      at = joined.indexOf(terms[0], starts[index + 1]);
    }
    return found;
  }

  // The text with each occurrence of a term in a <mark>; long texts cut around the first.
  function snippet(index, terms) {
    var text = items[index][3];
    var lower = lowered[index];
    var fragment = document.createDocumentFragment();
    var start = 0;
    if (text.length > 240 && lower.length === text.length) {
      var first = terms.length ? lower.indexOf(terms[0]) : 0;
      start = Math.max(0, first - 60);
      text = (start > 0 ? '…' : '') + text.substr(start, 240) + '…';
      lower = text.toLowerCase();
    }
    var marks = [];
    if (lower.length === text.length) {
      terms.forEach(function (term) {
        for (var at = lower.indexOf(term); at >= 0; at = lower.indexOf(term, at + term.length)) {
          marks.push([at, at + term.length]);
        }
      });
    }
    marks.sort(function (a, b) { return a[0] - b[0]; });
    var pos = 0;
    marks.forEach(function (m) {
      if (m[0] < pos) return;
      fragment.appendChild(document.createTextNode(text.slice(pos, m[0])));
      var mark = document.createElement('mark');
      mark.textContent = text.slice(m[0], m[1]);
      fragment.appendChild(mark);
      pos = m[1];
    });
    fragment.appendChild(document.createTextNode(text.slice(pos)));
    return fragment;
  }

  function resultItem(index, terms) {
    var item = items[index];
    var li = document.createElement('li');
    li.className = 'result';
    var meta = document.createElement('div');
    meta.className = 'meta';
    var tag = document.createElement('span');
    tag.className = 'tag l' + item[0];
    tag.textContent = data.lists[item[0]][1];
    meta.appendChild(tag);
    if (item[2] >= 0) {
      var name = document.createElement('span');
      name.className = 'name';
      name.textContent = data.people[item[2]][1];
      meta.appendChild(name);
    }
    var time = document.createElement('span');
    time.textContent = item[1] || '无时间';
    meta.appendChild(time);
    li.appendChild(meta);
    var link = document.createElement('a');
    link.className = 'snippet';
    link.href = data.pages[item[4]] + '#' + item[5];
    link.appendChild(snippet(index, terms));
    li.appendChild(link);
    return li;
  }

  var found = [];
  var shown = 0;
  var terms = [];

  function showMore() {
    var end = Math.min(found.length, shown + PAGE);
    var fragment = document.createDocumentFragment();
    for (; shown < end; shown++) fragment.appendChild(resultItem(found[shown], terms));
    results.appendChild(fragment);
    more.hidden = shown >= found.length;
  }

  // What the last search took, for people who wonder and for the benchmark.
  window.loomhavenSearch = { search: search, last: null };

  function run() {
    var p = paramsFromHash();
    fields.forEach(function (f) { if (form.elements[f].value !== p[f]) form.elements[f].value = p[f]; });
    results.textContent = '';
    found = [];
    shown = 0;
    if (!fields.some(function (f) { return p[f]; })) {
      summary.textContent = '输入文字或选择条件开始搜索。';
      more.hidden = true;
      return;
    }
    var started = performance.now();
    terms = p.q.toLowerCase().split(/\s+/).filter(Boolean);
    found = search(p);
    var scanned = performance.now();
    showMore();
    var ms = performance.now() - started;
    window.loomhavenSearch.last = { count: found.length, scanMs: scanned - started, totalMs: ms };
    summary.textContent = '在 ' + items.length + ' 条内容中找到 ' + found.length + ' 条（' +
      Math.round(ms) + ' 毫秒）';
  }

  var timer = 0;
  form.addEventListener('input', function () {
    clearTimeout(timer);
    timer = setTimeout(function () {
      var p = {};
      fields.forEach(function (f) { p[f] = form.elements[f].value.trim(); });
      location.replace('#' + hashFromParams(p));
    }, 200);
  });
  form.addEventListener('submit', function (event) { event.preventDefault(); });
  more.addEventListener('click', showMore);
  window.addEventListener('hashchange', run);
  run();
})();
