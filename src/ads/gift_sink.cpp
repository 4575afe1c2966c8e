#include "ads/gift_sink.h"

#include "engine/registration.h"

namespace ads {
namespace {

engine::Registration<GiftSink>& Registered() {
  static engine::Registration<GiftSink> registration;
  return registration;
}

}  // namespace

void GiftSink::Register(GiftSink& sink, const engine::Tracked& owner) { Registered().Register(sink, owner); }

void GiftSink::Unregister(const GiftSink& sink) { Registered().Unregister(sink); }

GiftSink* GiftSink::Current() { return Registered().Current(); }

}  // namespace ads
