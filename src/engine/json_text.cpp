#include "engine/json_text.h"

#include <algorithm>

namespace engine::json_text {

std::optional<nlohmann::json> Parse(std::string_view text, std::string* error) {
  try {
    return nlohmann::json::parse(text.begin(), text.end());
  } catch (const nlohmann::json::parse_error& e) {
    if (error) {
      // The library's text starts with its own code and position; the
      // position is given again in our form, the reason kept after it.
      std::string reason = e.what();
      const std::size_t colon = reason.find(": ");
      if (colon != std::string::npos) reason = reason.substr(colon + 2);
      const std::size_t at = e.byte == 0 ? 0 : e.byte - 1;
      *error = Where(PositionOf(text, std::min(at, text.size()))) + reason;
    }
  } catch (const nlohmann::json::exception& e) {
    if (error) *error = e.what();
  }
  return std::nullopt;
}

Position PositionOf(std::string_view text, std::size_t offset) {
  offset = std::min(offset, text.size());
  Position p{1, 1, offset};
  for (std::size_t i = 0; i < offset; ++i) {
    if (text[i] == '\n') {
      ++p.line;
      p.column = 1;
    } else {
      ++p.column;
    }
  }
  return p;
}

Position KeyPosition(std::string_view text, std::string_view key, std::size_t from) {
  std::string quoted;
  quoted.reserve(key.size() + 2);
  quoted.append(1, '"').append(key).append(1, '"');
  for (std::size_t at = text.find(quoted, from); at != std::string_view::npos; at = text.find(quoted, at + 1)) {
    std::size_t after = at + quoted.size();
    while (after < text.size() && (text[after] == ' ' || text[after] == '\t' || text[after] == '\r' || text[after] == '\n'))
      ++after;
    // An escaped quote belongs to a text, it does not start a key.
    if (after < text.size() && text[after] == ':' && (at == 0 || text[at - 1] != '\\')) return PositionOf(text, at);
  }
  return {};
}

std::string Where(Position position) {
  if (position.line == 0) return {};
  return "line " + std::to_string(position.line) + ", column " + std::to_string(position.column) + ": ";
}

}  // namespace engine::json_text
