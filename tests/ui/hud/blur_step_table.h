// The stepped blur, step by step: "_Size" and the grey of "_Color" (alpha
// stays 1) written at each of the eleven steps of a blur in and of a blur
// out. The size moves a quarter a step; the tint moves a tenth of the way
// between white and the full blur's grey 0.5471698 a step, one step ahead of
// the size, so it arrives at step 9 and holds.
#pragma once

#include <array>

namespace hud_testing {

struct BlurStep {
  float size;
  float grey;
};

inline constexpr std::array<BlurStep, 11> kBlurIn{{{0.00f, 0.954717f}, {0.25f, 0.909434f}, {0.50f, 0.864151f},
                                                   {0.75f, 0.818868f}, {1.00f, 0.773585f}, {1.25f, 0.728302f},
                                                   {1.50f, 0.683019f}, {1.75f, 0.637736f}, {2.00f, 0.592453f},
                                                   {2.25f, 0.547170f}, {2.50f, 0.547170f}}};
inline constexpr std::array<BlurStep, 11> kBlurOut{{{2.50f, 0.592453f}, {2.25f, 0.637736f}, {2.00f, 0.683019f},
                                                    {1.75f, 0.728302f}, {1.50f, 0.773585f}, {1.25f, 0.818868f},
                                                    {1.00f, 0.864151f}, {0.75f, 0.909434f}, {0.50f, 0.954717f},
                                                    {0.25f, 1.000000f}, {0.00f, 1.000000f}}};

}  // namespace hud_testing
