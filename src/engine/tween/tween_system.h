// The tween runner: moves a value of a target (a scale, an anchored position,
// a material float, a colour) from where it is to a goal over a time, after
// an optional delay, along an easing curve, and then calls an optional
// completion action. It runs in the World's Tweens phase (system.h).
//
// Rules every tween follows:
// - Time starts when the tween is made: a tween made during a frame gets its
//   first step in the next frame, so a tween of d seconds made at time T
//   reaches its goal at T + d (the delay adds to that).
// - The start value is read from the target when the delay is over, so a tween
//   that waits behind another one on the same target starts where the first
//   one left it. Tweens on one target never cancel one another; each writes
//   its value every frame, the newer one last.
// - A tween is bound to the life of its target: once the target is destroyed
//   it ends quietly, with no further write and no completion action.
// - Scaled game time by default; an unscaled tween goes on at time scale 0.
// - Making, running and ending tweens allocates nothing once the runner has
//   grown to its working size.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "engine/math.h"
#include "engine/scene/handle.h"
#include "engine/scene/system.h"
#include "engine/tween/easing.h"
#include "engine/tween/inline_function.h"

namespace engine {

class TweenSystem;
using TweenCallback = InlineFunction<void(), 48>;

// A handle to one tween. Settings made through it right after the tween was
// made apply from its first step; a handle to a tween that has ended does
// nothing.
class Tween {
 public:
  Tween() = default;

  Tween& SetDelay(float seconds);
  Tween& SetEase(Ease ease);
  // Runs on unscaled time (goes on while the time scale is 0).
  Tween& SetUnscaled(bool unscaled = true);
  // Called once when the tween reaches its goal (not when it is killed or its
  // target dies). It may start new tweens.
  Tween& OnComplete(TweenCallback callback);

  bool IsRunning() const;
  // Ends the tween where it is, without its completion action.
  void Kill();

 private:
  friend class TweenSystem;
  Tween(std::uint32_t index, std::uint32_t generation) : index_(index), generation_(generation) {}
  std::uint32_t index_ = 0;
  std::uint32_t generation_ = 0;  // 0: no tween
};

class TweenSystem : public System {
 public:
  TweenSystem();

  // The runner of the current World; null (with an error in the log naming
  // the fix) when the World has none.
  static TweenSystem* Find();

  // A tween of `target`'s value from what `get` answers when the delay is over
  // to `to`; `set` writes each step's value. V is float, Vec2, Vec3 or Color.
  // `get` and `set` may hold raw pointers into `target`: they are only called
  // while `target` lives.
  template <class V, class Get, class Set>
  Tween To(const Tracked& target, Get get, Set set, V to, float duration) {
    Slot& s = Make(target, Width<V>(), duration);
    s.get = [get](float* out) mutable { Pack(out, static_cast<V>(get())); };
    s.set = [set](const float* in) mutable { set(Unpack<V>(in)); };
    Pack(s.to, to);
    return Handle(s);
  }
  // A tween with a fixed start value, written at the first step after the delay.
  template <class V, class Set>
  Tween FromTo(const Tracked& target, Set set, V from, V to, float duration) {
    Slot& s = Make(target, Width<V>(), duration);
    s.set = [set](const float* in) mutable { set(Unpack<V>(in)); };
    s.hasFrom = true;
    Pack(s.from, from);
    Pack(s.to, to);
    return Handle(s);
  }

  // Kills every tween bound to `target`.
  void KillTweensOf(const Tracked& target);
  // Number of tweens that have not ended (tests, diagnostics).
  std::size_t RunningCount() const;

  void Tweens(World& world, float dt) override;

 private:
  friend class Tween;
  struct Slot {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;
    bool live = false;      // made and not ended
    bool started = false;   // the delay is over and the start value known
    bool hasFrom = false;
    bool unscaled = false;
    Ease ease = Ease::Linear;
    int width = 1;
    float duration = 0;
    float delay = 0;
    double elapsed = 0;
    std::int64_t madeInFrame = 0;
    float from[4] = {};
    float to[4] = {};
    std::shared_ptr<Life> life;
    InlineFunction<void(float*), 64> get;
    InlineFunction<void(const float*), 64> set;
    TweenCallback done;
  };

  template <class V>
  static constexpr int Width() {
    if constexpr (std::is_same_v<V, float>) return 1;
    else if constexpr (std::is_same_v<V, Vec2>) return 2;
    else if constexpr (std::is_same_v<V, Vec3>) return 3;
    else {
      static_assert(std::is_same_v<V, Color>, "a tween carries a float, Vec2, Vec3 or Color");
      return 4;
    }
  }
  static void Pack(float* out, float v) { out[0] = v; }
  static void Pack(float* out, Vec2 v) { out[0] = v.x, out[1] = v.y; }
  static void Pack(float* out, Vec3 v) { out[0] = v.x, out[1] = v.y, out[2] = v.z; }
  static void Pack(float* out, Color v) { out[0] = v.r, out[1] = v.g, out[2] = v.b, out[3] = v.a; }
  template <class V>
  static V Unpack(const float* in) {
    if constexpr (std::is_same_v<V, float>) return in[0];
    else if constexpr (std::is_same_v<V, Vec2>) return Vec2{in[0], in[1]};
    else if constexpr (std::is_same_v<V, Vec3>) return Vec3{in[0], in[1], in[2]};
    else return Color{in[0], in[1], in[2], in[3]};
  }

  Slot& Make(const Tracked& target, int width, float duration);
  Tween Handle(const Slot& s) const { return Tween(s.index, s.generation); }
  Slot* Lookup(const Tween& t);
  const Slot* Lookup(const Tween& t) const;
  void Release(Slot& s);
  // One step of the tween in slot `index`; false once it has ended.
  bool Step(std::uint32_t index, float dt);

  std::deque<Slot> slots_;           // a deque: slots stay put while a callback makes tweens
  std::vector<std::uint32_t> order_;  // live tweens, oldest first
  std::vector<std::uint32_t> free_;
  Slot* stepping_ = nullptr;  // the slot whose getter or setter runs now
};

}  // namespace engine
