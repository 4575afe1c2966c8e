// The demonstration scene "Gallery": one of each thing the engine draws —
// sprites with the default, blink and blur materials, a particle burst — and
// the interface widgets of gallery_widgets.h.
#pragma once

namespace demo {

// Registers the scene builder under the name "Gallery".
void RegisterGallery();

}  // namespace demo
