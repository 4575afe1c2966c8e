/*
 * Builds keyframe tracks from lists of keys and reads a track's value at a given time. The Key
 * functions differ in the property they name and in how they pack a value; all of them hand over
 * to Add, which sorts the keys, stores them and tracks the latest key time. Sample needs only a
 * finished track, and relies on the ascending times and the one key at least that Add ensures.
 */
#include "engine/anim/animation_clip.h"

#include <algorithm>

#include "engine/platform/log.h"

namespace engine {

template <class V, class Pack>
AnimationClip& AnimationClip::Add(std::string path, AnimatedProperty property, std::vector<std::pair<float, V>> keys,
                                  Pack pack) {
  // Sample reads a held key without testing for one, and times.back() below needs a key too.
  if (keys.empty()) {
    log::Error("Animation clip \"" + name_ + "\": a track of \"" + path + "\" has no keys and is left out");
    return *this;
  }
  // Insertion sort: keys are few, and keys at one time keep their order (a jump).
  for (std::size_t i = 1; i < keys.size(); ++i)
    for (std::size_t j = i; j > 0 && keys[j].first < keys[j - 1].first; --j) std::swap(keys[j], keys[j - 1]);
  Track track{std::move(path), property, {}, {}, {}};
  for (const auto& [time, value] : keys) {
    // Clamping after the sort keeps the times ascending: keys at -1 and 0.5 become 0 and 0.5.
    track.times.push_back(std::max(0.0f, time));
    std::array<float, 4> packed{};
    pack(value, packed, track);
    track.values.push_back(packed);
  }
  lastKey_ = std::max(lastKey_, track.times.back());
  tracks_.push_back(std::move(track));
  return *this;
}

AnimationClip& AnimationClip::KeyPosition(std::string path, std::vector<std::pair<float, Vec3>> keys) {
  return Add(std::move(path), AnimatedProperty::LocalPosition, std::move(keys),
             [](Vec3 v, std::array<float, 4>& out, Track&) { out = {v.x, v.y, v.z, 0}; });
}

// Angles are interpolated as plain numbers: halfway from 350 to 10 is 180, while halfway from 350
// to 370 is 360.
AnimationClip& AnimationClip::KeyRotation(std::string path, std::vector<std::pair<float, float>> keys) {
  return Add(std::move(path), AnimatedProperty::LocalRotation, std::move(keys),
             [](float v, std::array<float, 4>& out, Track&) { out = {v, 0, 0, 0}; });
}

AnimationClip& AnimationClip::KeyScale(std::string path, std::vector<std::pair<float, Vec3>> keys) {
  return Add(std::move(path), AnimatedProperty::LocalScale, std::move(keys),
             [](Vec3 v, std::array<float, 4>& out, Track&) { out = {v.x, v.y, v.z, 0}; });
}

AnimationClip& AnimationClip::KeyColor(std::string path, std::vector<std::pair<float, engine::Color>> keys) {
  return Add(std::move(path), AnimatedProperty::Color, std::move(keys),
             [](engine::Color c, std::array<float, 4>& out, Track&) { out = {c.r, c.g, c.b, c.a}; });
}

// The pointers go into sprites, one per key, so that sprites and times share their indices; values
// gets zeros.
AnimationClip& AnimationClip::KeySprite(std::string path, std::vector<std::pair<float, const engine::Sprite*>> keys) {
  return Add(std::move(path), AnimatedProperty::Sprite, std::move(keys),
             [](const engine::Sprite* s, std::array<float, 4>&, Track& t) { t.sprites.push_back(s); });
}

AnimationClip& AnimationClip::KeyActive(std::string path, std::vector<std::pair<float, bool>> keys) {
  return Add(std::move(path), AnimatedProperty::Active, std::move(keys),
             [](bool on, std::array<float, 4>& out, Track&) { out = {on ? 1.0f : 0.0f, 0, 0, 0}; });
}

// Zero or a negative length makes Length() fall back to the time of the last key.
AnimationClip& AnimationClip::SetLength(float seconds) {
  length_ = std::max(0.0f, seconds);
  return *this;
}

// `out` needs room for four floats. A sprite track leaves it untouched, and a number track leaves
// `*sprite` untouched.
void AnimationClip::Sample(const Track& track, float time, float* out, const engine::Sprite** sprite) {
  const auto& times = track.times;
  // The first key after `time`; the one before it holds or starts the segment.
  const std::size_t next = static_cast<std::size_t>(std::upper_bound(times.begin(), times.end(), time) - times.begin());
  const bool step = track.property == AnimatedProperty::Sprite || track.property == AnimatedProperty::Active;
  // With times 0, 1, 1, 2 and time 1, next is 3 and held is 2: at a jump the later key wins.
  const std::size_t held = next == 0 ? 0 : next - 1;
  if (track.property == AnimatedProperty::Sprite) {
    *sprite = track.sprites[held];
    return;
  }
  if (step || next == 0 || next == times.size()) {
    std::copy(track.values[held].begin(), track.values[held].end(), out);
    return;
  }
  const float span = times[next] - times[held];
  // Keys of 10 at 1 s and 20 at 3 s, sampled at 1.5 s, give k = 0.25 and the value 12.5.
  const float k = span > 0 ? (time - times[held]) / span : 1;
  for (int c = 0; c < 4; ++c) out[c] = track.values[held][c] + (track.values[next][c] - track.values[held][c]) * k;
}

}  // namespace engine
