// Reads the bytes of a save file back into a profile. The bytes are untrusted:
// every length, count and id is checked against the layout (data/save_layout.h)
// and against the bytes that remain before anything is taken from it, so any
// content other than that layout is refused without reading past the end or
// allocating from a claimed length.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "data/play_info.h"
#include "data/save_layout.h"

namespace data {

// The profile the bytes hold, or nullopt when they are not exactly the save
// layout or an owned list holds more than `maxListIds` ids (or has more than
// twice as many slots); `error` then tells the first fault and its byte offset.
std::optional<PlayInfo> DecodeProfile(std::span<const std::uint8_t> bytes, std::string* error = nullptr,
                                      int maxListIds = save_layout::kMinListBound);
// The same into `into`, reusing its lists' storage (a file of the writer's
// own layout decodes without allocating); false and `error` as above, and
// `into` then holds an unspecified but valid profile.
bool DecodeProfileInto(std::span<const std::uint8_t> bytes, PlayInfo& into, std::string* error = nullptr,
                       int maxListIds = save_layout::kMinListBound);

}  // namespace data
