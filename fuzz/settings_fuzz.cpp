// Fuzz target: the settings store's file parser on arbitrary text. Whatever it
// accepts must write back to text that parses to the same values.
#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "engine/platform/settings_store.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(bytes), size);
  std::map<std::string, int, std::less<>> values;
  if (!engine::ParseSettings(text, values)) {
    if (!values.empty()) __builtin_trap();  // a refusal leaves the output alone
    return 0;
  }
  nlohmann::json doc = nlohmann::json::object();
  for (const auto& [key, value] : values) doc[key] = value;
  std::map<std::string, int, std::less<>> again;
  if (!engine::ParseSettings(doc.dump(2), again) || again != values) __builtin_trap();
  return 0;
}
