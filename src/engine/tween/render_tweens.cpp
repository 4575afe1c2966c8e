/*
 * Builds tweens of render values by handing a getter and a setter to the generic To(), which reads
 * the start value once the delay is over and then writes each step. The material versions check
 * their input first and return an empty handle when it is refused.
 */
#include "engine/tween/render_tweens.h"

#include <string>

#include "engine/platform/log.h"
#include "engine/tween/tween.h"

namespace engine::tween {
namespace {

// Short names stay inside std::string's own buffer, so capturing one copies
// no heap memory.
constexpr std::size_t kShortName = 15;

bool UsableProperty(const MaterialRef& material, std::string_view property) {
  if (!material) {
    log::Error("Tween of material property \"" + std::string(property) + "\": no material");
    return false;
  }
  if (property.size() > kShortName) {
    log::Error("Tween of material \"" + material->Name() + "\": property name \"" + std::string(property) +
               "\" is longer than 15 characters");
    return false;
  }
  return true;
}

}  // namespace

Tween Color(SpriteRenderer& renderer, engine::Color to, float duration) {
  // A raw pointer is enough, since the getter and setter are called only while the renderer lives.
  SpriteRenderer* r = &renderer;
  return To<engine::Color>(renderer, [r] { return r->color; }, [r](engine::Color c) { r->color = c; }, to, duration);
}

Tween MaterialFloat(const Tracked& owner, MaterialRef material, std::string_view property, float to, float duration) {
  if (!UsableProperty(material, property)) return {};
  // Fetched before the call below because the order in which arguments are evaluated is
  // unspecified: the setter's capture may move `material` away before the getter is built.
  Material* m = material.get();
  std::string name(property);
  return To<float>(
      owner, [m, name] { return m->GetFloat(name); },
      [material = std::move(material), name](float v) { material->SetFloat(name, v); }, to, duration);
}

Tween MaterialColor(const Tracked& owner, MaterialRef material, std::string_view property, engine::Color to,
                    float duration) {
  if (!UsableProperty(material, property)) return {};
  Material* m = material.get();
  std::string name(property);
  return To<engine::Color>(
      owner, [m, name] { return m->GetColor(name); },
      [material = std::move(material), name](engine::Color c) { material->SetColor(name, c); }, to, duration);
}

}  // namespace engine::tween
