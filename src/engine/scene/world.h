// The World owns every scene object, runs the frame (see system.h for the
// order) and loads scenes by name.
//
// Invariants:
// - The object tree never changes shape while it is walked: destructions and
//   scene loads asked for during a frame take effect at the end of it.
//   Objects created during a frame join at once but get their first frame in
//   the next one.
// - One World is current at a time (the game's, or a test's); static entry
//   points of game code reach it through World::Current().
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/scene/sequence.h"
#include "engine/scene/system.h"
#include "engine/scene/template.h"

namespace engine {

using SceneBuilder = std::function<void(World&)>;

class World {
 public:
  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // The World that runs now; null when none exists.
  static World* Current();

  // --- objects ---
  // A new empty object, active, under `parent` (null: a scene root).
  GameObject& CreateObject(std::string name, Transform* parent = nullptr);
  // A copy of a template, named after it, under `parent` at local origin.
  GameObject& Instantiate(const Template& recipe, Transform* parent = nullptr);
  // A copy of a template at a world position and rotation.
  GameObject& Instantiate(const Template& recipe, Vec3 position, float rotation, Transform* parent = nullptr);
  // A copy of an existing object with its children and every component that
  // can be cloned (see Component::CloneTo), same name, same parent unless given.
  GameObject& Clone(const GameObject& original, Transform* parent = nullptr);
  // Destroys the object and its descendants (or one component) at the end of
  // the frame.
  void Destroy(GameObject& object);
  void Destroy(Component& component);
  // Keeps a root object (and its children) alive across scene loads.
  void KeepAcrossLoads(GameObject& object);

  // The first active object with `tag`, in tree order; null when none.
  GameObject* FindWithTag(std::string_view tag) const;
  // The first active object named `name`, in tree order; null when none.
  GameObject* Find(std::string_view name) const;
  // Objects without parent, in order.
  const std::vector<Transform*>& Roots() const { return roots_; }
  std::size_t ObjectCount() const { return objects_.size(); }
  std::size_t ComponentCount() const { return components_.size(); }

  // While a build is open, new components wait; closing the outermost build
  // wakes them in creation order. Scene builders and templates run inside one.
  void BeginBuild();
  void EndBuild();

  // --- scenes ---
  // Registers a scene builder under `name` (for every World).
  static void RegisterScene(std::string name, SceneBuilder builder);
  static bool HasScene(std::string_view name);
  // Asks for `name` to replace the active scene at the end of this frame. An
  // unknown name is reported as an error and changes nothing.
  void LoadScene(std::string_view name);
  // Replaces the active scene now (start-up, tests); false for an unknown name.
  bool LoadSceneNow(std::string_view name);
  const std::string& ActiveSceneName() const { return activeScene_; }
  // How many scenes were loaded so far (a scene loaded again counts again).
  std::uint64_t SceneLoads() const { return sceneLoads_; }

  // --- frame ---
  // Runs one frame of `unscaledDelta` seconds.
  void RunFrame(float unscaledDelta);
  // Adds a system; the World owns it.
  template <class T, class... Args>
  T& AddSystem(Args&&... args) {
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *owned;
    systems_.push_back(std::move(owned));
    return ref;
  }
  template <class T>
  T* GetSystem() const {
    for (const auto& s : systems_)
      if (auto* t = dynamic_cast<T*>(s.get())) return t;
    return nullptr;
  }

  // Visits every object in tree order (parents before children, siblings in
  // order); `onlyActive` skips inactive branches. Not for use while objects
  // are being created by the visitor.
  void VisitTree(const std::function<void(GameObject&)>& visit, bool onlyActive = true) const;

  // Number of sequences and delayed calls waiting (tests, diagnostics).
  std::size_t PendingSequenceCount() const;
  std::size_t PendingCallCount() const { return calls_.size(); }

 private:
  friend class GameObject;
  friend class Component;
  friend class Transform;
  friend class SequenceHandle;
  friend struct WaitSeconds;
  friend struct WaitRealSeconds;
  friend struct NextFrame;

  struct Call {
    Component* owner;
    std::shared_ptr<Life> life;
    void (*thunk)(Component*, void (Component::*)());
    void (Component::*method)();
    double due;
  };
  struct Running {
    std::uint64_t id;
    Component* owner;
    std::shared_ptr<Life> life;
    Sequence::Handle handle;
    bool stopped = false;
  };

  void Register(Component& component);
  void WakeIfReady(Component& component);
  void ActivateTree(GameObject& object);
  void DeactivateTree(GameObject& object);
  void Schedule(Call call);
  SequenceHandle Start(Component& owner, Sequence sequence);
  void StopSequence(std::uint64_t id);
  void StopSequencesOf(const Component& owner);
  bool SequenceRunning(std::uint64_t id) const;
  void RunSequencesAndCalls();
  void EndOfFrame();
  void DestroyNow(GameObject& object);
  // Runs the destruction callbacks of `object` and its descendants and marks
  // them gone; `SweepGone` then takes every gone object out of the lists.
  void DestroyTree(GameObject& object);
  void SweepGone();
  void UnloadScene();
  void CloneChildren(const GameObject& from, GameObject& to);

  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<Transform*> roots_;
  std::vector<Component*> components_;  // creation order
  std::vector<Component*> pendingWake_;
  std::vector<GameObject*> destroyQueue_;
  std::vector<Component*> componentDestroyQueue_;
  std::vector<Call> calls_;
  static constexpr std::size_t kCallsAhead = 256;
  std::vector<Running> sequences_;
  std::vector<std::unique_ptr<System>> systems_;
  int buildDepth_ = 0;
  bool hasPendingDestroy_ = false;
  std::uint64_t nextSequenceId_ = 1;
  std::string activeScene_;
  std::uint64_t sceneLoads_ = 0;
  std::string pendingScene_;
  bool hasPendingScene_ = false;
  World* previous_ = nullptr;
};

}  // namespace engine
