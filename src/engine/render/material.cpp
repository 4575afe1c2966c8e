/*
 * Builds materials and stores their named properties in small vectors searched in order. Shared
 * hands out one object per name from a process-wide registry, so a change through one reference
 * shows in all, while Create bypasses the registry.
 */
#include "engine/render/material.h"

#include <map>

#include "engine/platform/log.h"

namespace engine {
namespace {

// The transparent std::less<> lets find take a string_view without building a string.
std::map<std::string, MaterialRef, std::less<>>& Registry() {
  static std::map<std::string, MaterialRef, std::less<>> materials;
  return materials;
}

}  // namespace

Material::Material(std::string name, Shader shader) : name_(std::move(name)), shader_(shader) {
  // These entries repeat the starting size_ and color_, so HasProperty finds both before any set.
  if (shader_ == Shader::Blur) {
    floats_.emplace_back("_Size", 0.0f);
    colors_.emplace_back("_Color", Color::White());
  }
}

MaterialRef Material::Shared(std::string_view name) {
  auto& registry = Registry();
  if (auto it = registry.find(name); it != registry.end()) return it->second;
  Shader shader = Shader::Default;
  if (name == "blink") {
    shader = Shader::Blink;
  } else if (name == "blur") {
    shader = Shader::Blur;
  } else if (name != "default") {
    // Names match exactly, so "Blur" lands here and becomes Default; it is registered below, so
    // later lookups return early without a second warning.
    log::Warning("material '" + std::string(name) + "' is not one the renderer knows (default, blink, blur); drawn as default");
  }
  auto made = std::make_shared<Material>(std::string(name), shader);
  registry.emplace(std::string(name), made);
  return made;
}

MaterialRef Material::Create(std::string name, Shader shader) {
  return std::make_shared<Material>(std::move(name), shader);
}

void Material::SetFloat(std::string_view property, float value) {
  // BlurSize reads size_, not the list, so both are written; nothing is clamped, and 4 is kept as
  // 4.
  if (property == "_Size") size_ = value;
  for (auto& [key, v] : floats_)
    if (key == property) {
      v = value;
      return;
    }
  floats_.emplace_back(std::string(property), value);
}

float Material::GetFloat(std::string_view property) const {
  for (const auto& [key, v] : floats_)
    if (key == property) return v;
  return 0;
}

void Material::SetColor(std::string_view property, Color value) {
  if (property == "_Color") color_ = value;
  for (auto& [key, v] : colors_)
    if (key == property) {
      v = value;
      return;
    }
  colors_.emplace_back(std::string(property), value);
}

Color Material::GetColor(std::string_view property) const {
  for (const auto& [key, v] : colors_)
    if (key == property) return v;
  return Color::White();
}

bool Material::HasProperty(std::string_view property) const {
  for (const auto& entry : floats_)
    if (entry.first == property) return true;
  for (const auto& entry : colors_)
    if (entry.first == property) return true;
  return false;
}

}  // namespace engine
