// Small helpers over the game status that several gameplay components share.
#pragma once

#include "core/gmcore.h"

namespace core {

// The status, BeforeGameStart when no GMCORE is registered (tests of single
// components).
inline GMCORE::GameStatus CurrentStatus() {
  const GMCORE* core = GMCORE::Instance();
  return core ? core->currentStatus : GMCORE::GameStatus::BeforeGameStart;
}

inline void SetGameStatus(GMCORE::GameStatus status) {
  if (GMCORE* core = GMCORE::Instance()) core->SetStatus(status);
}

}  // namespace core
