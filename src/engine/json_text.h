// Reading JSON data files with positions a person can find: a syntax error
// and a misspelt key are reported by line and column, counted from 1.
#pragma once

#include <nlohmann/json.hpp>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace engine::json_text {

struct Position {
  int line = 0, column = 0;  // 0: not found
  std::size_t offset = 0;    // byte offset in the text
};

// Parses a whole text; nullopt on a syntax error, and `error` (when given)
// says where and what: "line 3, column 14: syntax error while parsing ...".
// Never throws.
std::optional<nlohmann::json> Parse(std::string_view text, std::string* error = nullptr);

// The line and column of byte `offset` of `text`.
Position PositionOf(std::string_view text, std::size_t offset);

// Where the key `key` first appears as a key (`"key"` then `:`) at or after
// byte `from`; line 0 when it does not appear.
Position KeyPosition(std::string_view text, std::string_view key, std::size_t from = 0);

// "line L, column C: " for a found position, else the empty text; for
// prefixing messages.
std::string Where(Position position);

}  // namespace engine::json_text
