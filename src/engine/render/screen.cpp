/*
 * Two unsynchronised file-local ints hold the size; SetSize overwrites both.
 */
#include "engine/render/screen.h"

#include <algorithm>

namespace engine::screen {
namespace {
int width = kReferenceWidth;
int height = kReferenceHeight;
}  // namespace

int Width() { return width; }
int Height() { return height; }
Vec2 Size() { return {static_cast<float>(width), static_cast<float>(height)}; }
void SetSize(int w, int h) {
  // Each side stays at least 1: SetSize(0, 600) stores 1x600.
  width = std::max(w, 1);
  height = std::max(h, 1);
}

}  // namespace engine::screen
