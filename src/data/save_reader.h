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

namespace data {

// The profile the bytes hold, or nullopt when they are not exactly the save
// layout; `error` then tells the first fault and its byte offset.
std::optional<PlayInfo> DecodeProfile(std::span<const std::uint8_t> bytes, std::string* error = nullptr);

}  // namespace data
