// The eight strike sounds "HitAttack1" to "HitAttack8". Each is one recipe
// for the same punch model: a body thump (a sine whose pitch falls), a
// filtered noise burst for the skin and glove, a click for the contact, and
// optional grit, a chain rattle or a second impact.
#pragma once

#include <cstdint>
#include <span>

#include "synth/clip.h"

namespace synth {

enum class Band { Low, Band, High };

struct HitRecipe {
  std::uint64_t seed = 1;
  double length = 0.3;  // seconds, fades out to zero at the end
  // Body thump: pitch falls from start to end with time constant `pitchTau`.
  double bodyStartHz = 180.0;
  double bodyEndHz = 70.0;
  double pitchTau = 0.03;
  double bodyTau = 0.08;
  double bodyLevel = 1.0;
  // Noise burst through one output of a resonant filter.
  Band noiseBand = Band::Band;
  double noiseHz = 1500.0;
  double noiseQ = 0.8;
  double noiseTau = 0.03;
  double noiseLevel = 0.5;
  // Contact click: very short highpassed noise.
  double clickTau = 0.0015;
  double clickLevel = 0.4;
  // Grit: sparse crackles that thin out with time constant `crackleTau`.
  double crackleLevel = 0.0;
  double crackleTau = 0.05;
  // Chain rattle of a hanging bag: inharmonic metal partials.
  double chainLevel = 0.0;
  double chainTau = 0.2;
  // Second impact (a double blow) `flamDelay` seconds after the first.
  double flamDelay = 0.0;
  double flamLevel = 0.0;
  // Saturation: 1 is clean, larger is denser and harder.
  double drive = 1.5;
};

// The recipes of HitAttack1 to HitAttack8, in that order.
std::span<const HitRecipe> HitRecipes();

// Renders one punch at the effect rate.
Clip RenderHit(const HitRecipe& recipe);

}  // namespace synth
