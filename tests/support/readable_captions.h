// Every light caption of a built scene, shown or hidden, carries an edge that
// stands at least the readable contrast from its colour, so it reads on the
// green, orange and red pictures behind it and on any blur.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/ui/contrast.h"
#include "engine/ui/label.h"

namespace testing_support {

// The full path of `object` in its tree, for messages.
inline std::string PathOf(const engine::GameObject& object) {
  std::string path = object.Name();
  for (const engine::Transform* t = object.GetTransform().Parent(); t; t = t->Parent())
    path = t->Object().Name() + "/" + path;
  return path;
}

// Checks the light labels of `world`; answers how many it checked.
inline int ExpectLightCaptionsEdged(const engine::World& world) {
  int checked = 0;
  world.VisitTree(
      [&](engine::GameObject& o) {
        const auto* label = o.GetComponent<engine::ui::Label>();
        if (!label || engine::ui::RelativeLuminance(label->color) < 0.4f) return;
        ++checked;
        const engine::ui::Label::Outline edge = label->GetOutline();
        EXPECT_TRUE(edge.Shown()) << PathOf(o) << " \"" << label->Text() << "\" has no edge";
        EXPECT_GE(engine::ui::ContrastRatio(label->color, edge.color), engine::ui::kReadableContrast)
            << PathOf(o) << " \"" << label->Text() << "\"";
      },
      /*onlyActive=*/false);
  return checked;
}

}  // namespace testing_support
