// An event of an advertising network object (loaded, rewarded, closed): the
// game attaches handlers, the network client raises it. Each handler is bound
// to the life of its owner (the façade of one scene), so a handler of a façade
// that went with its scene is dropped instead of being called.
//
// Raising from a network thread posts the call to the main-thread queue; on
// the main thread the handlers run at once. The event object must outlive
// what it posted (network objects live as long as their client).
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "ads/main_thread_queue.h"
#include "engine/scene/handle.h"

namespace ads {

template <class... Args>
class AdEvent {
 public:
  using Handler = std::function<void(Args...)>;

  // Adds a handler that runs while `owner` lives.
  void Attach(const engine::Tracked& owner, Handler handler) {
    handlers_.push_back({owner.LifeToken(), std::move(handler)});
  }
  // Calls every live handler in attaching order, on the main thread.
  void Raise(Args... args) {
    if (!MainThreadQueue::OnMainThread()) {
      MainThreadQueue::Post([this, args...] { Deliver(args...); });
      return;
    }
    Deliver(args...);
  }
  // Handlers whose owner still lives.
  std::size_t LiveHandlers() const {
    std::size_t n = 0;
    for (const auto& h : handlers_) n += h.life->alive ? 1 : 0;
    return n;
  }

 private:
  struct Bound {
    std::shared_ptr<engine::Life> life;
    Handler handler;
  };

  void Deliver(const Args&... args) {
    std::erase_if(handlers_, [](const Bound& h) { return !h.life->alive; });
    // A handler may attach more; those wait for the next raise.
    const std::size_t n = handlers_.size();
    for (std::size_t i = 0; i < n && i < handlers_.size(); ++i) {
      if (!handlers_[i].life->alive) continue;
      Handler handler = handlers_[i].handler;  // survives a handler that detaches itself
      handler(args...);
    }
  }

  std::vector<Bound> handlers_;
};

}  // namespace ads
