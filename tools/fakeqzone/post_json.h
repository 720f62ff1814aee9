// A post as the post list and a post's detail write it: the list cuts long texts and
// carries at most 9 pictures and the first 20 comments; the detail has the text whole,
// every picture and the page of comments asked for.
#pragma once

#include <nlohmann/json.hpp>

#include <cstddef>

#include "fakeqzone/fake_qzone.h"

namespace fakeqzone {

// How many pictures and comments the list carries of a post at most.
inline constexpr std::size_t listed_pictures = 9;
inline constexpr std::size_t listed_comments = 20;

// The post as a row of the list.
nlohmann::ordered_json listed_post(const FakeQzone::Post& post);

// The post's fields as its detail writes them, with comments [from, from + count).
nlohmann::ordered_json detailed_post(const FakeQzone::Post& post, std::size_t comments_from,
                                     std::size_t comment_count);

}  // namespace fakeqzone
