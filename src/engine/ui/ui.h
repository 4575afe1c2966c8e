// The interface widgets in one include, and how they fit together:
//
//   Canvas         a root object; maps the 720 x 1280 reference to the screen
//                  (canvas.h) and draws its tree after the world.
//   RectTransform  every element's rectangle: anchors, pivot, anchored
//                  position, size delta (rect_transform.h). CreateElement
//                  makes an object with one.
//   Image, Label   the drawn graphics (image.h, label.h; markup in
//                  rich_text.h), both with colour, material and raycastTarget.
//   Button         click actions, interactable flag, held look (button.h).
//   GridLayout     places children in cells (grid_layout.h).
//   ScrollView     a clipped viewport whose content is dragged or wheeled
//                  up and down (scroll_view.h); RectClip clips any element's
//                  descendants to its rectangle (rect_clip.h).
//   PointerDownHandler / PointerUpHandler / PointerClickHandler /
//   DragHandler / ScrollHandler
//                  for components that take presses, drags and wheel turns
//                  themselves (pointer.h).
//   UiSystem       delivers presses and scripted clicks (ui_system.h); the
//                  program adds it with AddInterfaceSystems.
#pragma once

#include "engine/ui/alignment.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/grid_layout.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/pointer.h"
#include "engine/ui/rect.h"
#include "engine/ui/rect_clip.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/ui_system.h"
