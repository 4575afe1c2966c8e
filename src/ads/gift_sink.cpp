/*
 * Keeps the current overlay in one static slot, made on first use, which the static methods of
 * GiftSink set, clear and read.
 */
#include "ads/gift_sink.h"

#include "engine/scene/interface_slot.h"

namespace ads {
namespace {

engine::InterfaceSlot<GiftSink>& Registered() {
  static engine::InterfaceSlot<GiftSink> registration;
  return registration;
}

}  // namespace

void GiftSink::Register(GiftSink& sink, const engine::Tracked& owner) { Registered().Set(sink, owner); }

void GiftSink::Unregister(const GiftSink& sink) { Registered().Clear(sink); }

GiftSink* GiftSink::Current() { return Registered().Get(); }

}  // namespace ads
