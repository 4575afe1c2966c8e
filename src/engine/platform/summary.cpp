/*
 * Setters write into one process-wide JSON object, without locking; setting a key again replaces
 * its value but keeps its place.
 */
#include "engine/platform/summary.h"

#include <nlohmann/json.hpp>

namespace engine::summary {
namespace {

nlohmann::ordered_json& Values() {
  // Starting as an object makes an empty summary print {} instead of null.
  static nlohmann::ordered_json values = nlohmann::ordered_json::object();
  return values;
}

}  // namespace

void Set(std::string_view key, long long value) { Values()[std::string(key)] = value; }
void Set(std::string_view key, double value) { Values()[std::string(key)] = value; }
void Set(std::string_view key, std::string_view value) { Values()[std::string(key)] = std::string(value); }
void SetBool(std::string_view key, bool value) { Values()[std::string(key)] = value; }
void Clear() { Values() = nlohmann::ordered_json::object(); }
// A NaN or infinite double prints as null; text that is not valid UTF-8 makes dump throw.
std::string Json() { return Values().dump(); }

}  // namespace engine::summary
