#include "ads/gift_sink.h"

#include <memory>

namespace ads {

namespace {

struct Registration {
  GiftSink* sink = nullptr;
  std::shared_ptr<engine::Life> life;
};

Registration& Registered() {
  static Registration registration;
  return registration;
}

}  // namespace

void GiftSink::Register(GiftSink& sink, const engine::Tracked& owner) {
  Registered() = {&sink, owner.LifeToken()};
}

void GiftSink::Unregister(const GiftSink& sink) {
  if (Registered().sink == &sink) Registered() = {};
}

GiftSink* GiftSink::Current() {
  const Registration& r = Registered();
  return r.sink && r.life && r.life->alive ? r.sink : nullptr;
}

}  // namespace ads
