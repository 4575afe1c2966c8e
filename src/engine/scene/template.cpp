/*
 * Keeps one process-wide table from names to borrowed templates; registering a name again replaces
 * the earlier entry.
 */
#include "engine/scene/template.h"

#include <map>

#include "engine/platform/log.h"

namespace engine {
namespace {

// Built on first use, so registrations during static initialisation find it ready.
std::map<std::string, const Template*, std::less<>>& Registry() {
  static std::map<std::string, const Template*, std::less<>> registry;
  return registry;
}

}  // namespace

void Template::Register(const Template& recipe) { Registry().insert_or_assign(recipe.Name(), &recipe); }

const Template* Template::Find(std::string_view name) {
  auto it = Registry().find(name);
  if (it != Registry().end()) return it->second;
  log::Error("No template named \"" + std::string(name) + "\" is registered");
  return nullptr;
}

}  // namespace engine
