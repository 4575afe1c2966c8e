// An animation clip: keyframe tracks over time, each keying one property of
// the animated object or of a descendant named by a relative path of child
// names ("" the object itself, "Arm/Fist" its child Arm's child Fist).
//
// Properties: local position, local rotation (degrees) and local scale, and a
// colour, interpolated linearly between keys; a sprite and the active flag,
// which step (each key holds until the next). Colour and sprite go to the
// target's SpriteRenderer, or else to its interface graphic (an Image).
// Before the first key a track holds the first key's value, after the last key
// the last one. Clips are immutable once given to a controller and are shared
// by every animator that plays them.
#pragma once

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "engine/math.h"

namespace engine {

class Sprite;

enum class AnimatedProperty { LocalPosition, LocalRotation, LocalScale, Color, Sprite, Active };

class AnimationClip {
 public:
  // A clip `name`; a looping clip starts over at its end, any other holds its
  // last frame.
  explicit AnimationClip(std::string name, bool loop = false) : name_(std::move(name)), loop_(loop) {}

  // Keys given as (time in seconds, value) pairs, in any order.
  AnimationClip& KeyPosition(std::string path, std::vector<std::pair<float, Vec3>> keys);
  AnimationClip& KeyRotation(std::string path, std::vector<std::pair<float, float>> keys);
  AnimationClip& KeyScale(std::string path, std::vector<std::pair<float, Vec3>> keys);
  AnimationClip& KeyColor(std::string path, std::vector<std::pair<float, engine::Color>> keys);
  AnimationClip& KeySprite(std::string path, std::vector<std::pair<float, const engine::Sprite*>> keys);
  AnimationClip& KeyActive(std::string path, std::vector<std::pair<float, bool>> keys);
  // The clip's length; by default the time of its last key.
  AnimationClip& SetLength(float seconds);

  const std::string& Name() const { return name_; }
  bool Loop() const { return loop_; }
  float Length() const { return length_ > 0 ? length_ : lastKey_; }

  struct Track {
    std::string path;
    AnimatedProperty property;
    std::vector<float> times;                 // ascending
    std::vector<std::array<float, 4>> values; // numbers (x, y, z / degrees / r, g, b, a; active as 0 or 1)
    std::vector<const engine::Sprite*> sprites;
  };
  const std::vector<Track>& Tracks() const { return tracks_; }

  // The value of `track` at `time` (seconds into the clip): numbers into
  // `out`, a sprite into `*sprite`.
  static void Sample(const Track& track, float time, float* out, const engine::Sprite** sprite);

 private:
  template <class V, class Pack>
  AnimationClip& Add(std::string path, AnimatedProperty property, std::vector<std::pair<float, V>> keys, Pack pack);

  std::string name_;
  bool loop_;
  float length_ = 0;
  float lastKey_ = 0;
  std::vector<Track> tracks_;
};

}  // namespace engine
