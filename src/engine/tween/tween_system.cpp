#include "engine/tween/tween_system.h"

#include <algorithm>
#include <cassert>

#include "engine/platform/log.h"
#include "engine/scene/time.h"
#include "engine/scene/world.h"

namespace engine {
namespace {

// Ten steps of 0.1 s make one second, as a player would expect.
constexpr double kTimeSlack = 1e-6;

}  // namespace

// ---------------------------------------------------------------- handle

Tween& Tween::SetDelay(float seconds) {
  if (TweenSystem* ts = TweenSystem::Find())
    if (auto* s = ts->Lookup(*this)) s->delay = std::max(0.0f, seconds);
  return *this;
}

Tween& Tween::SetEase(Ease ease) {
  if (TweenSystem* ts = TweenSystem::Find())
    if (auto* s = ts->Lookup(*this)) s->ease = ease;
  return *this;
}

Tween& Tween::SetUnscaled(bool unscaled) {
  if (TweenSystem* ts = TweenSystem::Find())
    if (auto* s = ts->Lookup(*this)) s->unscaled = unscaled;
  return *this;
}

Tween& Tween::OnComplete(TweenCallback callback) {
  if (TweenSystem* ts = TweenSystem::Find())
    if (auto* s = ts->Lookup(*this)) s->done = std::move(callback);
  return *this;
}

bool Tween::IsRunning() const {
  World* w = World::Current();
  TweenSystem* ts = w ? w->GetSystem<TweenSystem>() : nullptr;
  return ts && ts->Lookup(*this) != nullptr;
}

void Tween::Kill() {
  World* w = World::Current();
  TweenSystem* ts = w ? w->GetSystem<TweenSystem>() : nullptr;
  if (!ts) return;
  if (auto* s = ts->Lookup(*this)) ts->Release(*s);
}

// ---------------------------------------------------------------- runner

TweenSystem::TweenSystem() {
  order_.reserve(64);
  free_.reserve(64);
}

TweenSystem* TweenSystem::Find() {
  World* w = World::Current();
  TweenSystem* ts = w ? w->GetSystem<TweenSystem>() : nullptr;
  if (!ts) log::Error("Tween: the world has no TweenSystem; add one with World::AddSystem<engine::TweenSystem>() at start-up");
  return ts;
}

TweenSystem::Slot& TweenSystem::Make(const Tracked& target, int width, float duration) {
  std::uint32_t index;
  if (!free_.empty()) {
    index = free_.back();
    free_.pop_back();
  } else {
    index = static_cast<std::uint32_t>(slots_.size());
    slots_.emplace_back();
    slots_.back().index = index;
  }
  Slot& s = slots_[index];
  const std::uint32_t generation = s.generation + 1 == 0 ? 1 : s.generation + 1;
  s.generation = generation;
  s.live = true;
  s.started = false;
  s.hasFrom = false;
  s.unscaled = false;
  s.ease = Ease::Linear;
  s.width = width;
  s.duration = std::max(0.0f, duration);
  s.delay = 0;
  s.elapsed = 0;
  s.madeInFrame = time::Frame();
  s.life = target.LifeToken();
  order_.push_back(index);
  return s;
}

TweenSystem::Slot* TweenSystem::Lookup(const Tween& t) {
  if (t.generation_ == 0 || t.index_ >= slots_.size()) return nullptr;
  Slot& s = slots_[t.index_];
  return s.live && s.generation == t.generation_ ? &s : nullptr;
}

const TweenSystem::Slot* TweenSystem::Lookup(const Tween& t) const {
  return const_cast<TweenSystem*>(this)->Lookup(t);
}

void TweenSystem::Release(Slot& s) {
  // The slot goes back to the free list when the order list is compacted, so
  // a slot is never reused within the walk that ended it.
  s.live = false;
  // A setter that kills its own tween must not destroy itself while it runs;
  // Step lets go of its functions once it returns.
  if (&s == stepping_) return;
  s.life.reset();
  s.get.Reset();
  s.set.Reset();
  s.done.Reset();
}

void TweenSystem::KillTweensOf(const Tracked& target) {
  const Life* life = target.LifeToken().get();
  for (std::uint32_t i : order_)
    if (slots_[i].live && slots_[i].life.get() == life) Release(slots_[i]);
}

std::size_t TweenSystem::RunningCount() const {
  return static_cast<std::size_t>(
      std::count_if(order_.begin(), order_.end(), [this](std::uint32_t i) { return slots_[i].live; }));
}

bool TweenSystem::Step(std::uint32_t index, float dt) {
  Slot& s = slots_[index];
  if (!s.live) return false;
  if (!s.life->alive) {
    Release(s);
    return false;
  }
  if (s.madeInFrame != time::Frame()) s.elapsed += s.unscaled ? time::UnscaledDelta() : dt;
  if (!s.started) {
    if (s.elapsed + kTimeSlack < s.delay) return true;
    s.started = true;
    if (!s.hasFrom) {
      stepping_ = &s;
      s.get(s.from);
      stepping_ = nullptr;
      if (!s.live) {
        Release(s);
        return false;
      }
    }
  }
  const double run = s.elapsed - s.delay;
  const bool end = run + kTimeSlack >= s.duration;
  float value[4];
  if (end) {
    std::copy(s.to, s.to + 4, value);
  } else {
    const float k = ApplyEase(s.ease, static_cast<float>(run / s.duration));
    for (int c = 0; c < s.width; ++c) value[c] = s.from[c] + (s.to[c] - s.from[c]) * k;
  }
  stepping_ = &s;
  s.set(value);
  stepping_ = nullptr;
  if (!s.live) {  // killed by its own setter
    Release(s);
    return false;
  }
  if (!end) return true;
  // The slot is released before the completion action, which may make tweens.
  TweenCallback done = std::move(s.done);
  Release(s);
  if (done) done();
  return false;
}

void TweenSystem::Tweens(World&, float dt) {
  // Tweens made by a completion action join the list and step from the next frame.
  const std::size_t n = order_.size();
  for (std::size_t i = 0; i < n; ++i) Step(order_[i], dt);
  std::erase_if(order_, [this](std::uint32_t i) {
    if (slots_[i].live) return false;
    free_.push_back(i);
    return true;
  });
}

}  // namespace engine
