/*
 * Views the lists of either source as spans without copying them, so the source must outlive the
 * view.
 */
#include "core/boxer/look_lists.h"

namespace core {

LookLists LookLists::Of(const data::GameManagerData& s) {
  return {s.listItem, s.listGloves, s.listTatoo, s.listSkin, s.listColor};
}

LookLists LookLists::Of(const data::Catalogue& c) {
  return {c.listItem, c.listGloves, c.listTatoo, c.listSkin, c.listColor};
}

}  // namespace core
