// How a renderer's picture reaches the screen. A material is shared by
// reference: one object can be used by many renderers, and a change to it (a
// tween of "_Size", say) shows on all of them.
//
// Shaders:
//   Default  the sprite as it is, multiplied by the renderer's tint.
//   Blink    the sprite's silhouette in solid white (a hit flash); the tint's
//            alpha still applies.
//   Blur     not the sprite but a blurred copy of what was drawn behind the
//            renderer's rectangle, multiplied by "_Color" and the tint.
//            "_Size" is the blur strength: 0 sharp … kFullBlur the strongest used.
//
// Named shared materials: Material::Shared("default"), ("blink"), ("blur").
// Any other name gives a new shared Default material under that name (and a
// warning), so a typo in data never crashes.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/math.h"

namespace engine {

enum class Shader { Default, Blink, Blur };

// The strongest blur ("_Size") a Blur material is drawn with: the full blur
// behind an open panel; larger sizes draw as this one.
inline constexpr float kFullBlur = 2.5f;

class Material;
using MaterialRef = std::shared_ptr<Material>;

class Material {
 public:
  Material(std::string name, Shader shader);

  // The process-wide material of that name (made on first use).
  static MaterialRef Shared(std::string_view name);
  // A new, unshared material (a panel that blurs on its own).
  static MaterialRef Create(std::string name, Shader shader);

  const std::string& Name() const { return name_; }
  Shader GetShader() const { return shader_; }

  // Named properties. Unknown names read as 0 and white; setting a name adds
  // it. Blur materials start with "_Size" = 0 and "_Color" = white.
  void SetFloat(std::string_view property, float value);
  float GetFloat(std::string_view property) const;
  void SetColor(std::string_view property, Color value);
  Color GetColor(std::string_view property) const;
  bool HasProperty(std::string_view property) const;

  // The blur strength and tint read by the renderer (fast paths of "_Size"
  // and "_Color").
  float BlurSize() const { return size_; }
  Color Tint() const { return color_; }

 private:
  std::string name_;
  Shader shader_;
  float size_ = 0;
  Color color_ = Color::White();
  std::vector<std::pair<std::string, float>> floats_;
  std::vector<std::pair<std::string, Color>> colors_;
};

}  // namespace engine
