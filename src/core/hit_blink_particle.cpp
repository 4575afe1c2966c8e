/*
 * Flashes the particles with the materials already held by the component, consulting no data
 * manager.
 */
#include "core/hit_blink_particle.h"

#include "engine/render/particle_renderer.h"

namespace core {

void HitBlinkParticle::Active() {
  if (sr) sr->SetMaterial(matBlink);
  Invoke(&HitBlinkParticle::Reset, 0.1f);
}

void HitBlinkParticle::Reset() {
  if (sr) sr->SetMaterial(matDefault);
}

}  // namespace core
