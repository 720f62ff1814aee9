/*
 * Records walks over the posts and guestbook lists and the rows they bring. begin_walk resumes or
 * opens a row in source_walks, put_page stores a page's rows and moves that walk's checkpoint, and
 * end_walk closes the walk once it is complete. Detail fetched for single posts comes in through
 * put_post_detail, for the posts that posts_wanting_detail names. Rows carry the id of the walk
 * that last saw them, and figures counts from it what a finished full walk no longer met.
 */
#include "archive/source_store.h"

#include <algorithm>

#include "archive/archive_write.h"
#include "archive/held_lists.h"
#include "archive/source_rows.h"

namespace loomhaven {

namespace {

using sources::SourceKey;

std::string_view name_of(SourceKey key) { return sources::list_source(key).name; }

// A table name cannot be bound as a parameter, so figures joins it into its SQL; keep the results
// fixed literals.
std::string_view table_of(SourceKey key) { return key == SourceKey::posts ? "posts" : "guestbook"; }

// Fills three consecutive parameters from `first`. Without an answer they become null, which the
// COALESCE in the updates reads as keeping the reference already held.
void bind_answer(sqlite::Statement& statement, int first, const std::optional<KeptAnswer>& answer) {
  if (answer) {
    statement.bind(first, answer->file)
        .bind(first + 1, answer->offset)
        .bind(first + 2, answer->length);
  } else {
    statement.bind_null(first).bind_null(first + 1).bind_null(first + 2);
  }
}

}  // namespace

// Without `full`, the newest open walk is resumed; failing that, a new one is opened, an update
// when some walk has completed before and a full one otherwise. With `full`, a new full walk is
// opened whatever the table holds.
SourceWalk SourceStore::begin_walk(SourceKey source, bool full) {
  sqlite::Database& db = archive_.database();
  const std::string_view name = name_of(source);
  const std::int64_t page_size = sources::list_source(source).page_size;
  SourceWalk walk;
  walk.source = source;
  archive_write([&] {
    sqlite::Transaction transaction(db);
    auto open = db.prepare(
        "SELECT id, kind, position, service_total FROM source_walks "
        "WHERE source = ?1 AND state = 'open' ORDER BY id DESC LIMIT 1");
    open.bind(1, name);
    const bool has_open = open.step();
    if (has_open && !full) {
      // The step back is one page: with a page size of 20, a checkpoint of 50 resumes at 30, and
      // one of 10 at 0.
      walk.id = open.int64(0);
      walk.update = open.text_view(1) == "update";
      // A little before the checkpoint: rows added on top meanwhile pushed the rest down,
      // rows deleted above pulled them up; what is read twice is held once.
      walk.position = std::max<std::int64_t>(0, open.int64(2) - page_size);
      walk.resumed = true;
      walk.service_total = open.optional_int64(3);
      open.reset();
    } else {
      open.reset();
      // Open walks are closed as abandoned; otherwise, once the new walk completes, the next call
      // without `full` would resume a stale one.
      if (full) {
        db.prepare(
              "UPDATE source_walks SET state = 'abandoned', ended_run = ?2 "
              "WHERE source = ?1 AND state = 'open'")
            .bind(1, name)
            .bind(2, run_)
            .run();
      }
      auto complete = db.prepare(
          "SELECT service_total FROM source_walks WHERE source = ?1 AND state = 'complete' "
          "ORDER BY id DESC LIMIT 1");
      complete.bind(1, name);
      const bool walked_whole = complete.step();
      if (walked_whole) walk.service_total = complete.optional_int64(0);
      complete.reset();
      walk.update = walked_whole && !full;
      db.prepare(
            "INSERT INTO source_walks (source, kind, state, started_run) "
            "VALUES (?1, ?2, 'open', ?3)")
          .bind(1, name)
          .bind(2, walk.update ? "update" : "full")
          .bind(3, run_)
          .run();
      walk.id = db.last_insert_id();
    }
    transaction.commit();
  });
  return walk;
}

// Rows and checkpoint are committed together, so a failure between them cannot leave the position
// past rows that were not stored.
ListReceipt SourceStore::put_page(const SourceWalk& walk, std::int64_t next_position,
                                  const sources::SourcePage& page,
                                  const std::optional<KeptAnswer>& answer) {
  sqlite::Database& db = archive_.database();
  ListReceipt receipt;
  archive_write([&] {
    sqlite::Transaction transaction(db);
    receipt = std::visit(
        [&](const auto& p) {
          using Page = std::decay_t<decltype(p)>;
          // Has to be `if constexpr`: the lambda is compiled for both page types, and with a plain
          // `if` both calls would have to compile for either one.
          if constexpr (std::is_same_v<Page, sources::PostListPage>) {
            return put_posts(walk, p, answer);
          } else {
            return put_guestbook(walk, p, answer);
          }
        },
        page);
    // A page that gives no total leaves the last one standing. new_rows grows by inserted rows
    // alone, while pages grows even for an empty page.
    db.prepare(
          "UPDATE source_walks SET position = ?2, service_total = COALESCE(?3, service_total), "
          "pages = pages + 1, new_rows = new_rows + ?4 WHERE id = ?1")
        .bind(1, walk.id)
        .bind(2, next_position)
        .bind(3, sources::head_of(page).total)
        .bind(4, receipt.new_rows)
        .run();
    transaction.commit();
  });
  return receipt;
}

ListReceipt SourceStore::put_posts(const SourceWalk& walk, const sources::PostListPage& page,
                                   const std::optional<KeptAnswer>& answer) {
  sqlite::Database& db = archive_.database();
  ListReceipt receipt;
  for (const sources::Post& post : page.posts) {
    // The held row is read first, without an upsert, because the comments are weighed in C++. A
    // tid that comes twice in a page is inserted once and then found as held, since the lookup
    // sees the transaction's own writes.
    auto held = db.prepare("SELECT content_cut, comments FROM posts WHERE tid = ?1");
    held.bind(1, post.tid);
    if (!held.step()) {
      held.reset();
      auto insert = db.prepare(
          "INSERT INTO posts (tid, uin, name, created, content, content_cut, comment_count, "
          "forward_count, picture_total, pictures, comments, private, location, device, forward, "
          "first_run, last_run, seen_walk, answer_file, answer_offset, answer_length) "
          "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16, ?16, "
          "?17, ?18, ?19, ?20)");
      insert.bind(1, post.tid)
          .bind(2, post.uin)
          .bind(3, post.name)
          .bind(4, post.created)
          .bind(5, post.content)
          .bind(6, post.content_cut ? 1 : 0)
          .bind(7, post.comment_count)
          .bind(8, post.forward_count)
          .bind(9, post.picture_total)
          .bind(10, source_rows::pictures_json(post.pictures))
          .bind(11, source_rows::comments_json(post.comments))
          .bind(12, post.is_private ? 1 : 0)
          .bind(13, post.location)
          .bind(14, post.device)
          .bind(15, source_rows::forward_json(post.forward))
          .bind(16, run_)
          .bind(17, walk.id);
      bind_answer(insert, 18, answer);
      insert.run();
      ++receipt.new_rows;
      continue;
    }
    // Held already: what the list says now, never a cut text over a whole one, nor fewer
    // comments over more (a post's detail may have brought them all).
    const bool held_cut = held.int64(0) != 0;
    // Parsed before the reset, which ends the row the text is read from.
    const auto held_comments = source_rows::comments_of(held.text_view(1));
    held.reset();
    // Whole over cut, cut over cut and whole over whole take the new text; a cut text arriving for
    // a whole one is dropped.
    const bool take_text = held_cut || !post.content_cut;
    // Equal weights take the incoming list, so edits come through. Three held comments with two
    // replies weigh 5; an incoming four without replies weigh 4 and are left out.
    const bool take_comments =
        source_rows::comment_weight(post.comments) >= source_rows::comment_weight(held_comments);
    // uin, created and first_run keep their first values. picture_total can only rise, the picture
    // list gives way to one at least as long, and a post that arrives without its forward keeps
    // the one held.
    auto update = db.prepare(
        "UPDATE posts SET name = ?2, comment_count = ?3, forward_count = ?4, "
        "picture_total = MAX(picture_total, ?5), private = ?6, location = ?7, device = ?8, "
        "forward = COALESCE(?9, forward), last_run = ?10, seen_walk = ?11, "
        "content = CASE WHEN ?12 THEN ?13 ELSE content END, "
        "content_cut = CASE WHEN ?12 THEN ?14 ELSE content_cut END, "
        "comments = CASE WHEN ?15 THEN ?16 ELSE comments END, "
        "pictures = CASE WHEN json_array_length(?17) >= json_array_length(pictures) THEN ?17 "
        "ELSE pictures END, "
        "answer_file = COALESCE(?18, answer_file), answer_offset = COALESCE(?19, answer_offset), "
        "answer_length = COALESCE(?20, answer_length) WHERE tid = ?1");
    update.bind(1, post.tid)
        .bind(2, post.name)
        .bind(3, post.comment_count)
        .bind(4, post.forward_count)
        .bind(5, post.picture_total)
        .bind(6, post.is_private ? 1 : 0)
        .bind(7, post.location)
        .bind(8, post.device)
        .bind(9, source_rows::forward_json(post.forward))
        .bind(10, run_)
        .bind(11, walk.id)
        .bind(12, take_text ? 1 : 0)
        .bind(13, post.content)
        .bind(14, post.content_cut ? 1 : 0)
        .bind(15, take_comments ? 1 : 0)
        .bind(16, source_rows::comments_json(post.comments))
        .bind(17, source_rows::pictures_json(post.pictures));
    bind_answer(update, 18, answer);
    update.run();
    ++receipt.known_rows;
  }
  return receipt;
}

ListReceipt SourceStore::put_guestbook(const SourceWalk& walk, const sources::GuestbookPage& page,
                                       const std::optional<KeptAnswer>& answer) {
  sqlite::Database& db = archive_.database();
  ListReceipt receipt;
  for (const sources::GuestbookMessage& m : page.messages) {
    // Asked just for the receipt: the upsert below handles both cases but does not tell which one
    // happened.
    auto held = db.prepare("SELECT 1 FROM guestbook WHERE id = ?1");
    held.bind(1, m.id);
    const bool known = held.step();
    held.reset();
    // In the conflict branch a bare column means the held row and `excluded` the incoming one.
    // uin, time and first_run stay as first stored; an equally long reply list replaces the held
    // one, a shorter one does not.
    auto write = db.prepare(
        "INSERT INTO guestbook (id, uin, name, time, content, private, replies, first_run, "
        "last_run, seen_walk, answer_file, answer_offset, answer_length) "
        "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?8, ?9, ?10, ?11, ?12) "
        "ON CONFLICT (id) DO UPDATE SET name = excluded.name, content = excluded.content, "
        "private = excluded.private, "
        "replies = CASE WHEN json_array_length(excluded.replies) >= json_array_length(replies) "
        "THEN excluded.replies ELSE replies END, last_run = excluded.last_run, "
        "seen_walk = excluded.seen_walk, "
        "answer_file = COALESCE(excluded.answer_file, answer_file), "
        "answer_offset = COALESCE(excluded.answer_offset, answer_offset), "
        "answer_length = COALESCE(excluded.answer_length, answer_length)");
    write.bind(1, m.id)
        .bind(2, m.uin)
        .bind(3, m.name)
        .bind(4, m.time)
        .bind(5, m.content)
        .bind(6, m.is_private ? 1 : 0)
        .bind(7, source_rows::replies_json(m.replies))
        .bind(8, run_)
        .bind(9, walk.id);
    bind_answer(write, 10, answer);
    write.run();
    if (known) {
      ++receipt.known_rows;
    } else {
      ++receipt.new_rows;
    }
  }
  return receipt;
}

void SourceStore::end_walk(const SourceWalk& walk, bool complete) {
  // An unfinished walk is left open with its checkpoint, which is what begin_walk looks for to
  // resume.
  if (!complete) return;
  archive_write([&] {
    archive_.database()
        .prepare("UPDATE source_walks SET state = 'complete', ended_run = ?2 WHERE id = ?1")
        .bind(1, walk.id)
        .bind(2, run_)
        .run();
  });
}

// A post qualifies when its text is cut or its count exceeds the stored top-level comments, as
// json_array_length does not count replies: a count of 12 with 10 stored comments qualifies.
// Newest posts come first.
std::vector<PostWantingDetail> SourceStore::posts_wanting_detail() {
  // Asked of SQLite: no post's comment thread is read into memory at each harvest.
  std::vector<PostWantingDetail> wanted;
  auto statement = archive_.database().prepare(
      "SELECT tid, comment_count FROM posts "
      "WHERE content_cut != 0 OR comment_count > json_array_length(comments) "
      "ORDER BY created DESC");
  while (statement.step()) {
    wanted.push_back(PostWantingDetail{statement.text(0), statement.int64(1)});
  }
  return wanted;
}

void SourceStore::put_post_detail(const std::string& tid, const std::string& whole_content,
                                  const std::vector<sources::PostComment>& comments) {
  archive_write([&] {
    sqlite::Database& db = archive_.database();
    auto held = db.prepare("SELECT comments FROM posts WHERE tid = ?1");
    held.bind(1, tid);
    // Leaves the lambda: a tid the archive does not hold is passed over and nothing is inserted.
    if (!held.step()) return;
    const auto held_comments = source_rows::comments_of(held.text_view(0));
    held.reset();
    const bool take_comments =
        source_rows::comment_weight(comments) >= source_rows::comment_weight(held_comments);
    // Top-level comments alone, the same measure json_array_length gives in posts_wanting_detail.
    // If 10 are kept, MIN lowers a count of 12 to 10, while a count of 8 stays 8.
    const auto kept =
        static_cast<std::int64_t>(take_comments ? comments.size() : held_comments.size());
    // The detail gave every comment there is: a count above it (comments deleted since) is
    // not asked for again at every harvest.
    // An empty text is no whole text: the cut one stays.
    db.prepare(
          "UPDATE posts SET content = CASE WHEN ?2 <> '' THEN ?2 ELSE content END, "
          "content_cut = CASE WHEN ?2 <> '' THEN 0 ELSE content_cut END, "
          "comments = CASE WHEN ?3 THEN ?4 ELSE comments END, "
          "comment_count = MIN(comment_count, ?5), last_run = ?6 WHERE tid = ?1")
        .bind(1, tid)
        .bind(2, whole_content)
        .bind(3, take_comments ? 1 : 0)
        .bind(4, source_rows::comments_json(comments))
        .bind(5, kept)
        .bind(6, run_)
        .run();
  });
}

SourceFigures SourceStore::figures(SourceKey source) {
  sqlite::Database& db = archive_.database();
  SourceFigures figures;
  const std::string table{table_of(source)};
  auto held = db.prepare("SELECT count(*) FROM " + table);
  held.step();
  figures.held = held.int64(0);
  held.reset();
  auto total = db.prepare(
      "SELECT service_total FROM source_walks WHERE source = ?1 AND service_total IS NOT NULL "
      "ORDER BY id DESC LIMIT 1");
  total.bind(1, name_of(source));
  if (total.step()) figures.service_total = total.optional_int64(0);
  total.reset();
  // The two-argument max works per post: 9 stored pictures out of a total of 12 add 9 to the first
  // sum and 12 to the second. With no posts the sums are null, hence the coalesce to 0.
  if (source == SourceKey::posts) {
    auto pictures = db.prepare(
        "SELECT coalesce(sum(json_array_length(pictures)), 0), "
        "coalesce(sum(max(picture_total, json_array_length(pictures))), 0) FROM posts");
    pictures.step();
    figures.pictures_held = pictures.int64(0);
    figures.pictures_counted = pictures.int64(1);
    pictures.reset();
  }
  // What the last whole walk over the full list did not see any more.
  auto whole = db.prepare(
      "SELECT id FROM source_walks WHERE source = ?1 AND state = 'complete' AND kind = 'full' "
      "ORDER BY id DESC LIMIT 1");
  whole.bind(1, name_of(source));
  if (whole.step()) {
    const std::int64_t walk = whole.int64(0);
    whole.reset();
    // Walk ids grow, so a smaller seen_walk means the row was last met in an earlier walk. After
    // full walk 7, rows marked 5 or unmarked count as gone, while those marked 7, or 9 by a later
    // update, do not.
    auto gone =
        db.prepare("SELECT count(*) FROM " + table + " WHERE seen_walk IS NULL OR seen_walk < ?1");
    gone.bind(1, walk);
    gone.step();
    figures.gone_upstream = gone.int64(0);
  }
  return figures;
}

// True from the first begun walk on, whatever its state, so an unfinished or abandoned one counts
// too.
bool SourceStore::walked(SourceKey source) {
  auto statement =
      archive_.database().prepare("SELECT 1 FROM source_walks WHERE source = ?1 LIMIT 1");
  statement.bind(1, name_of(source));
  return statement.step();
}

std::vector<sources::Post> SourceStore::posts() { return all_held_posts(archive_); }

std::vector<sources::GuestbookMessage> SourceStore::guestbook() {
  return all_held_guestbook(archive_);
}

sources::SourceLists SourceStore::walked_lists() {
  sources::SourceLists lists;
  // A source with no walk keeps its default fields in `lists`; its rows and figures are not
  // queried.
  if (walked(SourceKey::posts)) {
    lists.posts = posts();
    lists.posts_figures = figures(SourceKey::posts);
  }
  if (walked(SourceKey::guestbook)) {
    lists.guestbook = guestbook();
    lists.guestbook_figures = figures(SourceKey::guestbook);
  }
  return lists;
}

}  // namespace loomhaven
