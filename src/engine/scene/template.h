// A template object: a named recipe that builds a complete object (its
// components, children and their settings). The World makes copies of it;
// each copy wakes only after it is completely built.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>

namespace engine {

class GameObject;

class Template {
 public:
  using Build = std::function<void(GameObject& root)>;
  Template(std::string name, Build build) : name_(std::move(name)), build_(std::move(build)) {}

  // Copies are named after the template.
  const std::string& Name() const { return name_; }
  void BuildInto(GameObject& root) const {
    if (build_) build_(root);
  }

  // Named templates that data refers to by name (a target kind's burst).
  // The template is not owned and must outlive every lookup.
  static void Register(const Template& recipe);
  // The registered template of that name; null (and an error in the log
  // naming it) when there is none.
  static const Template* Find(std::string_view name);

 private:
  std::string name_;
  Build build_;
};

}  // namespace engine
