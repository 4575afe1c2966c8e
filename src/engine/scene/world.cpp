/*
 * Creates, wakes, ticks and destroys scene objects, resumes timed sequences and swaps scenes.
 * Components made during a build queue up until the outermost build closes; RunFrame then drives
 * systems and components and ends with destructions and the requested scene. Callbacks may create
 * objects or start sequences, so the frame's walks over components, sequences and calls go by
 * index up to a count taken beforehand. Removal has two stages: entries are marked as gone,
 * stopped or ownerless, and a later sweep takes them out of the lists.
 */
#include "engine/scene/world.h"

#include <algorithm>
#include <cassert>

#include "engine/platform/frame_probe.h"
#include "engine/platform/log.h"
#include "engine/scene/time.h"

namespace engine {
namespace {

World*& CurrentSlot() {
  static World* current = nullptr;
  return current;
}

std::map<std::string, SceneBuilder, std::less<>>& SceneRegistry() {
  static std::map<std::string, SceneBuilder, std::less<>> registry;
  return registry;
}

// Waits are compared with a little slack so that ten steps of 0.1 s make one
// second, as a player would expect.
constexpr double kTimeSlack = 1e-6;

}  // namespace

// Worlds nest: each remembers the one it displaced and its destructor puts that one back, so they
// must end in reverse order of creation.
World::World() : previous_(CurrentSlot()) {
  CurrentSlot() = this;
  // Delayed calls of play (a coin going back to its pool, effects ending)
  // pile up to a few dozen; the list never grows in a run.
  calls_.reserve(kCallsAhead);
  time::Restart();
}

World::~World() {
  // Every object goes, persistent ones included, while the systems still exist;
  // the world's lists are swept once for all of them.
  for (std::size_t i = roots_.size(); i-- > 0;)
    if (i < roots_.size() && !roots_[i]->Object().gone_) DestroyTree(roots_[i]->Object());
  // SweepGone does not touch roots_, whose pointers lead into the objects it is about to free.
  roots_.clear();
  SweepGone();
  // A suspended sequence cannot free itself, so the frames still held are destroyed here, which
  // also runs the destructors of their locals.
  for (Running& r : sequences_)
    if (r.handle) r.handle.destroy();
  sequences_.clear();
  systems_.clear();
  CurrentSlot() = previous_;
}

World* World::Current() { return CurrentSlot(); }

// ---------------------------------------------------------------- objects

GameObject& World::CreateObject(std::string name, Transform* parent) {
  // Held by unique_ptr, so the returned reference stays valid when objects_ grows.
  objects_.push_back(std::make_unique<GameObject>(*this, std::move(name)));
  GameObject& object = *objects_.back();
  Transform& t = object.GetTransform();
  // Linked by hand, because SetParent expects the transform to be in a sibling list already and a
  // new one is in none.
  t.parent_ = parent;
  if (parent)
    parent->children_.push_back(&t);
  else
    roots_.push_back(&t);
  return object;
}

GameObject& World::Instantiate(const Template& recipe, Transform* parent) {
  BeginBuild();
  GameObject& object = CreateObject(recipe.Name(), parent);
  recipe.BuildInto(object);
  EndBuild();
  return object;
}

GameObject& World::Instantiate(const Template& recipe, Vec3 position, float rotation, Transform* parent) {
  BeginBuild();
  GameObject& object = CreateObject(recipe.Name(), parent);
  recipe.BuildInto(object);
  // Placed after the recipe, so this overrides a position it gave the root, and before EndBuild,
  // so Wake already sees the final place.
  object.GetTransform().SetPosition(position);
  object.GetTransform().SetRotation(rotation);
  EndBuild();
  return object;
}

void World::CloneChildren(const GameObject& from, GameObject& to) {
  for (const auto& c : from.components_) {
    // A component already queued for destruction is not carried into the copy.
    if (c->destroying_) continue;
    if (!c->CloneTo(to)) log::Warning("Clone of \"" + from.Name() + "\": a component cannot be cloned and was left out");
  }
  for (Transform* child : from.GetTransform().Children()) {
    const GameObject& src = child->Object();
    GameObject& dst = CreateObject(src.Name(), &to.GetTransform());
    dst.tag_ = src.tag_;
    // Written directly without activation callbacks: dst has no components yet, so there is
    // nothing to notify.
    dst.activeSelf_ = src.activeSelf_;
    dst.transform_.localPosition_ = src.transform_.localPosition_;
    dst.transform_.localRotation_ = src.transform_.localRotation_;
    dst.transform_.localScale_ = src.transform_.localScale_;
    CloneChildren(src, dst);
  }
}

GameObject& World::Clone(const GameObject& original, Transform* parent) {
  BeginBuild();
  // A null parent means the original's parent, not the scene root. Local values are copied as they
  // are, so under a different parent the copy can end up elsewhere in the world.
  GameObject& copy = CreateObject(original.Name(), parent ? parent : original.GetTransform().Parent());
  copy.tag_ = original.tag_;
  copy.activeSelf_ = original.activeSelf_;
  copy.transform_.localPosition_ = original.transform_.localPosition_;
  copy.transform_.localRotation_ = original.transform_.localRotation_;
  copy.transform_.localScale_ = original.transform_.localScale_;
  CloneChildren(original, copy);
  EndBuild();
  return copy;
}

void World::Destroy(GameObject& object) {
  if (object.destroying_) return;
  // The flag makes a second request a no-op, so an object is queued once. It stays in the tree
  // until EndOfFrame, but FindIn passes over it from now on.
  object.destroying_ = true;
  destroyQueue_.push_back(&object);
  hasPendingDestroy_ = true;
}

void World::Destroy(Component& component) {
  if (component.destroying_) return;
  // From here on the component is no longer woken or cloned and its due delayed calls are dropped,
  // though it exists until EndOfFrame.
  component.destroying_ = true;
  componentDestroyQueue_.push_back(&component);
  hasPendingDestroy_ = true;
}

void World::KeepAcrossLoads(GameObject& object) {
  // UnloadScene checks the persistent flag on roots alone, so a child has to become a root to
  // survive a load.
  if (object.GetTransform().Parent()) object.GetTransform().SetParent(nullptr, true);
  object.persistent_ = true;
}

namespace {

GameObject* FindIn(const std::vector<Transform*>& list, const std::function<bool(const GameObject&)>& match) {
  for (Transform* t : list) {
    GameObject& o = t->Object();
    // Skipping an object skips its whole subtree: an active child of an inactive parent is not
    // found.
    if (!o.ActiveSelf() || o.IsBeingDestroyed()) continue;
    if (match(o)) return &o;
    if (GameObject* found = FindIn(t->Children(), match)) return found;
  }
  return nullptr;
}

void Visit(const std::vector<Transform*>& list, const std::function<void(GameObject&)>& visit, bool onlyActive) {
  for (Transform* t : list) {
    GameObject& o = t->Object();
    // Prunes the whole branch as well. Unlike FindIn, this walk still visits objects that wait for
    // destruction.
    if (onlyActive && !o.ActiveSelf()) continue;
    visit(o);
    Visit(t->Children(), visit, onlyActive);
  }
}

}  // namespace

GameObject* World::FindWithTag(std::string_view tag) const {
  return FindIn(roots_, [tag](const GameObject& o) { return o.Tag() == tag; });
}

GameObject* World::Find(std::string_view name) const {
  return FindIn(roots_, [name](const GameObject& o) { return o.Name() == name; });
}

void World::VisitTree(const std::function<void(GameObject&)>& visit, bool onlyActive) const {
  Visit(roots_, visit, onlyActive);
}

// ---------------------------------------------------------------- life cycle

void World::BeginBuild() { ++buildDepth_; }

void World::EndBuild() {
  assert(buildDepth_ > 0);
  // Only the outermost build wakes anything: a template instantiated inside a scene builder takes
  // the depth from 2 to 1 and returns here.
  if (--buildDepth_ > 0) return;
  // Wakes may build more objects; those wake at once (no build is open).
  std::vector<Component*> waking;
  // Swapped out first, so a Wake that opens its own build fills an empty list and its EndBuild
  // wakes just those components.
  waking.swap(pendingWake_);
  for (Component* c : waking) WakeIfReady(*c);
}

void World::Register(Component& component) {
  components_.push_back(&component);
  // Outside a build Wake runs before Register returns, so anything set up after that comes too
  // late for it.
  if (buildDepth_ > 0)
    pendingWake_.push_back(&component);
  else
    WakeIfReady(component);
}

// Wake runs once in a component's life, Activated once for each active period. A component of an
// inactive object is left unwoken until ActivateTree reaches it.
void World::WakeIfReady(Component& c) {
  if (c.destroying_ || !c.owner_->ActiveInHierarchy()) return;
  if (!c.woken_) {
    // Set before the call, so that a Wake which leads back here does not run twice.
    c.woken_ = true;
    c.Wake();
  }
  // Checked again because Wake itself may have destroyed the component or deactivated its object.
  if (!c.activeNotified_ && !c.destroying_ && c.owner_->ActiveInHierarchy()) {
    c.activeNotified_ = true;
    c.Activated();
  }
}

void World::ActivateTree(GameObject& object) {
  // A child switched off by itself stays off, with everything below it, when its parent becomes
  // active.
  if (!object.ActiveSelf()) return;
  // Walked by index, since a callback may add components and move the list in memory.
  for (std::size_t i = 0; i < object.components_.size(); ++i) {
    Component& c = *object.components_[i];
    if (buildDepth_ > 0 && !c.woken_) continue;  // waits in pendingWake_
    WakeIfReady(c);
  }
  for (std::size_t i = 0; i < object.transform_.children_.size(); ++i)
    ActivateTree(object.transform_.children_[i]->Object());
}

void World::DeactivateTree(GameObject& object) {
  for (std::size_t i = 0; i < object.components_.size(); ++i) {
    Component& c = *object.components_[i];
    if (!c.activeNotified_) continue;
    // Cleared before the callback, so a nested deactivation does not notify the component twice.
    c.activeNotified_ = false;
    // Stopped sequences do not continue on reactivation; they have to be started anew. Delayed
    // calls are not touched here.
    StopSequencesOf(c);
    c.Deactivated();
  }
  for (std::size_t i = 0; i < object.transform_.children_.size(); ++i)
    DeactivateTree(object.transform_.children_[i]->Object());
}

// ---------------------------------------------------------------- sequences and calls

void World::Schedule(Call call) { calls_.push_back(std::move(call)); }

SequenceHandle World::Start(Component& owner, Sequence sequence) {
  // The World takes over the coroutine handle and destroys it in RunSequencesAndCalls or in its
  // own destructor.
  Sequence::Handle h = sequence.Release();
  if (!h) return {};
  const std::uint64_t id = nextSequenceId_++;
  // Listed before it first runs, so that code inside the sequence can already stop it through its
  // owner.
  sequences_.push_back({id, &owner, owner.LifeToken(), h, false});
  // Runs at once up to its first wait.
  h.resume();
  // The vector may have grown during the run; find the entry again.
  for (Running& r : sequences_)
    if (r.id == id && r.handle.done()) r.stopped = true;
  // A sequence that finished in its first run still gets an id, for which SequenceRunning answers
  // false.
  return SequenceHandle(id);
}

// Stopping only marks the entry. A sequence may stop itself, and destroying a coroutine while it
// runs is undefined behaviour, so the sweep in RunSequencesAndCalls frees it later.
void World::StopSequence(std::uint64_t id) {
  for (Running& r : sequences_)
    if (r.id == id) r.stopped = true;
}

void World::StopSequencesOf(const Component& owner) {
  for (Running& r : sequences_)
    if (r.owner == &owner) r.stopped = true;
}

bool World::SequenceRunning(std::uint64_t id) const {
  // A dead owner ends the sequence for callers even before its entry is marked.
  for (const Running& r : sequences_)
    if (r.id == id) return !r.stopped && r.life->alive;
  return false;
}

std::size_t World::PendingSequenceCount() const {
  return static_cast<std::size_t>(
      std::count_if(sequences_.begin(), sequences_.end(), [](const Running& r) { return !r.stopped; }));
}

void World::RunSequencesAndCalls() {
  const std::int64_t frame = time::Frame();
  const double now = time::Now(), realNow = time::UnscaledNow();

  // Sequences started by the ones resumed here lie beyond n; they have already run to their first
  // wait and are next looked at in the following frame.
  const std::size_t n = sequences_.size();
  for (std::size_t i = 0; i < n; ++i) {
    if (sequences_[i].stopped) continue;
    if (!sequences_[i].life->alive) {
      sequences_[i].stopped = true;
      continue;
    }
    // Copied out of the entry, because resuming may start another sequence and move the vector.
    // The promise lives in the coroutine frame and stays put.
    Sequence::Handle h = sequences_[i].handle;
    const auto& p = h.promise();
    // A sequence started in a Tick of frame 7 that waits for NextFrame has earliestFrame 8, so
    // this walk, later in frame 7, passes it by.
    if (frame < p.earliestFrame) continue;
    // With resumeAt 1.0, a clock at 0.9999995 is accepted: adding the slack gives 1.0000005.
    if ((p.realTime ? realNow : now) + kTimeSlack < p.resumeAt) continue;
    h.resume();
    if (h.done()) sequences_[i].stopped = true;
  }
  // Erased only after the walk, so indices hold and no frame is destroyed while it is running.
  std::erase_if(sequences_, [](Running& r) {
    if (!r.stopped) return false;
    r.handle.destroy();
    return true;
  });

  // A call scheduled by another call waits for the next frame, even when it is due at once.
  const std::size_t m = calls_.size();
  for (std::size_t i = 0; i < m; ++i) {
    // Due times are compared with scaled time, so a time scale of 0 holds delayed calls back.
    if (!calls_[i].owner || calls_[i].due > now + kTimeSlack) continue;
    // The life token is asked first: once it says dead, the owner may be freed memory and must not
    // be read.
    if (!calls_[i].life->alive || calls_[i].owner->destroying_) {
      calls_[i].owner = nullptr;
      continue;
    }
    // Copied and marked as spent before it runs, since the called method may schedule more calls
    // and move the list.
    const Call call = calls_[i];
    calls_[i].owner = nullptr;
    call.thunk(call.owner, call.method);
  }
  std::erase_if(calls_, [](const Call& c) { return c.owner == nullptr; });
}

// ---------------------------------------------------------------- frame

void World::RunFrame(float unscaledDelta) {
  using frame_probe::Phase;
  using frame_probe::PhaseTimer;
  time::Advance(unscaledDelta);
  const float dt = time::Delta();
  {
    PhaseTimer timer(Phase::Input);
    for (auto& s : systems_) s->Input(*this);
  }
  {
    PhaseTimer timer(Phase::Physics);
    for (auto& s : systems_) s->Physics(*this, dt);
  }

  // Components made during this walk wait for the next frame.
  const std::size_t n = components_.size();
  {
    PhaseTimer timer(Phase::FirstFrames);
    for (std::size_t i = 0; i < n; ++i) {
      Component& c = *components_[i];
      // A component that is inactive now keeps its FirstFrame for the first frame that finds it
      // active.
      if (c.started_ || !c.IsActiveAndEnabled()) continue;
      c.started_ = true;
      c.FirstFrame();
    }
  }
  {
    PhaseTimer timer(Phase::Ticks);
    // A separate walk, so the FirstFrame calls of this frame are all over before the first Tick.
    for (std::size_t i = 0; i < n; ++i) {
      Component& c = *components_[i];
      // Activity is read when its turn comes: a component switched off by an earlier Tick is
      // skipped, and one switched on for the first time waits for its FirstFrame next frame.
      if (c.started_ && c.IsActiveAndEnabled()) c.Tick();
    }
  }
  {
    PhaseTimer timer(Phase::Sequences);
    RunSequencesAndCalls();
  }
  {
    PhaseTimer timer(Phase::Animate);
    for (auto& s : systems_) s->Animate(*this, dt);
  }
  {
    PhaseTimer timer(Phase::LateTicks);
    for (std::size_t i = 0; i < n && i < components_.size(); ++i) {
      Component& c = *components_[i];
      if (c.started_ && c.IsActiveAndEnabled()) c.LateTick();
    }
  }
  {
    PhaseTimer timer(Phase::Tweens);
    for (auto& s : systems_) s->Tweens(*this, dt);
  }
  {
    PhaseTimer timer(Phase::Render);
    for (auto& s : systems_) s->Render(*this);
  }
  EndOfFrame();
}

void World::EndOfFrame() {
  {
    frame_probe::PhaseTimer timer(frame_probe::Phase::Teardown);
    // Destruction callbacks may ask for more destructions. Those land in the emptied queues and
    // set the flag again, so they are handled in another pass of this same frame.
    while (hasPendingDestroy_) {
      hasPendingDestroy_ = false;
      std::vector<Component*> components;
      components.swap(componentDestroyQueue_);
      std::vector<GameObject*> objects;
      objects.swap(destroyQueue_);
      // A queued component or object may already be gone with a destroyed
      // parent; look each up before touching it.
      for (Component* c : components) {
        auto it = std::find(components_.begin(), components_.end(), c);
        if (it == components_.end()) continue;
        GameObject& owner = *c->owner_;
        if (c->activeNotified_) c->Deactivated();
        StopSequencesOf(*c);
        if (c->woken_) c->Destroyed();
        // Searched again, because the callbacks above may have added components and made the
        // earlier iterator invalid.
        components_.erase(std::find(components_.begin(), components_.end(), c));
        std::erase_if(pendingWake_, [c](Component* p) { return p == c; });
        // This frees the component, so it comes after the raw pointers to it have left the other
        // lists.
        std::erase_if(owner.components_, [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
      }
      for (GameObject* o : objects) {
        auto it = std::find_if(objects_.begin(), objects_.end(), [o](const auto& p) { return p.get() == o; });
        if (it != objects_.end()) DestroyNow(*o);
      }
    }
  }
  if (hasPendingScene_) {
    frame_probe::PhaseTimer load(frame_probe::Phase::SceneBuild);
    // Cleared before loading, so a LoadScene called while the new scene builds or wakes stays
    // pending for the end of the next frame.
    hasPendingScene_ = false;
    std::string name;
    // Moved to a local because LoadSceneNow only views the name, and a builder that calls
    // LoadScene would overwrite pendingScene_ beneath it.
    name.swap(pendingScene_);
    LoadSceneNow(name);
  }
}

void World::DestroyNow(GameObject& object) {
  auto& siblings = object.transform_.SiblingList();
  // Unlinked here because SweepGone does not clean sibling lists, and a surviving parent would
  // keep a pointer to a freed child.
  siblings.erase(std::find(siblings.begin(), siblings.end(), &object.transform_));
  DestroyTree(object);
  SweepGone();
}

void World::DestroyTree(GameObject& object) {
  object.destroying_ = true;
  // Children first, last to first; again for any a callback added meanwhile.
  auto& children = object.transform_.children_;
  for (bool more = true; more;) {
    more = false;
    for (std::size_t i = children.size(); i-- > 0;)
      if (i < children.size() && !children[i]->Object().gone_) {
        DestroyTree(children[i]->Object());
        more = true;
      }
  }
  // Systems hear of the object before its own components get their callbacks, but after its
  // children are done.
  for (auto& s : systems_) s->ObjectDestroyed(object);
  for (auto& c : object.components_) {
    if (c->activeNotified_) {
      c->activeNotified_ = false;
      c->Deactivated();
    }
    StopSequencesOf(*c);
    c->destroying_ = true;
    // A component that never woke gets no Destroyed call, so Wake and Destroyed stay paired.
    if (c->woken_) c->Destroyed();
  }
  // Only marked: memory stays until SweepGone, so callers further up can still read their lists of
  // children.
  object.gone_ = true;
}

void World::SweepGone() {
  // One pass over each list, however many objects went: a frame that made
  // thousands of objects is torn down in linear time.
  std::erase_if(components_, [](Component* c) { return c->owner_->gone_; });
  std::erase_if(pendingWake_, [](Component* c) { return c->owner_->gone_; });
  // Objects go last, because the two sweeps above read gone_ through the owners that this one
  // frees.
  std::erase_if(objects_, [](const std::unique_ptr<GameObject>& p) { return p->gone_; });
}

// ---------------------------------------------------------------- scenes

void World::RegisterScene(std::string name, SceneBuilder builder) {
  SceneRegistry().insert_or_assign(std::move(name), std::move(builder));
}

bool World::HasScene(std::string_view name) { return SceneRegistry().find(name) != SceneRegistry().end(); }

void World::LoadScene(std::string_view name) {
  if (!HasScene(name)) {
    std::string known;
    for (const auto& [n, b] : SceneRegistry()) known += (known.empty() ? "" : ", ") + n;
    log::Error("Scene \"" + std::string(name) + "\" cannot be loaded: no such scene (known: " + known + ")");
    return;
  }
  // A later valid request in the same frame replaces an earlier one.
  pendingScene_ = std::string(name);
  hasPendingScene_ = true;
}

void World::UnloadScene() {
  // Collected first, since destruction callbacks may change roots_ during the walk.
  std::vector<GameObject*> doomed;
  for (Transform* t : roots_)
    if (!t->Object().persistent_) doomed.push_back(&t->Object());
  for (GameObject* o : doomed)
    if (!o->gone_) DestroyTree(*o);
  // Done before SweepGone, while the objects these pointers lead into can still be asked.
  std::erase_if(roots_, [](Transform* t) { return t->Object().gone_; });
  SweepGone();
}

bool World::LoadSceneNow(std::string_view name) {
  auto it = SceneRegistry().find(name);
  if (it == SceneRegistry().end()) {
    LoadScene(name);  // reports the error
    hasPendingScene_ = false;
    return false;
  }
  // Copied: a builder may register scenes and so touch the registry.
  SceneBuilder builder = it->second;
  UnloadScene();
  // Changed after the unload, so destruction callbacks still see the old scene's name.
  activeScene_ = std::string(name);
  ++sceneLoads_;
  frame_probe::Note(frame_probe::Event::SceneLoad);
  // With the build open, nothing wakes until the builder is done, so a Wake can look up objects
  // that were built after its own.
  BeginBuild();
  builder(*this);
  EndBuild();
  return true;
}

// ---------------------------------------------------------------- awaitables

void WaitSeconds::await_suspend(Sequence::Handle h) const noexcept {
  auto& p = h.promise();
  p.realTime = false;
  // At frame 10 and time 2.0, a wait of 0.5 s gives resumeAt 2.5 and earliestFrame 11. Even a wait
  // of 0 s thus takes one frame.
  p.resumeAt = time::Now() + static_cast<double>(seconds);
  p.earliestFrame = time::Frame() + 1;
}

void WaitRealSeconds::await_suspend(Sequence::Handle h) const noexcept {
  auto& p = h.promise();
  p.realTime = true;
  // Counted on the unscaled clock, so the wait also ends while the time scale is 0.
  p.resumeAt = time::UnscaledNow() + static_cast<double>(seconds);
  p.earliestFrame = time::Frame() + 1;
}

void NextFrame::await_suspend(Sequence::Handle h) const noexcept {
  auto& p = h.promise();
  p.realTime = false;
  // The clock starts at 0, so this time has already come and the frame number alone decides.
  p.resumeAt = 0;
  p.earliestFrame = time::Frame() + 1;
}

void SequenceHandle::Stop() {
  if (World* w = World::Current()) w->StopSequence(id_);
}

bool SequenceHandle::IsRunning() const {
  World* w = World::Current();
  // Ids start at 1, so 0 stands for no sequence, as when Start is given an empty one.
  return w && id_ != 0 && w->SequenceRunning(id_);
}

}  // namespace engine
