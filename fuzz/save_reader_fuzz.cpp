// Fuzz target: the save-file reader on arbitrary bytes. It must refuse or
// accept without reading out of bounds, and whatever it accepts must survive
// a write and a second read unchanged and hold no list longer than a
// profile can.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "data/save_reader.h"
#include "data/save_writer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  std::string error;
  auto profile = data::DecodeProfile(std::span<const std::uint8_t>(bytes, size), &error);
  if (!profile) {
    if (error.empty()) __builtin_trap();  // every refusal names its fault
    return 0;
  }
  // No accepted list holds more ids than a profile can.
  const data::MyData& d = profile->MyData;
  for (const data::IdList* list : {&d.listHatAva, &d.listSkinAva, &d.listGlovesAva, &d.listTatooAva})
    if (list->Count() > data::save_layout::kMinListBound || list->Capacity() > 2 * data::save_layout::kMinListBound)
      __builtin_trap();
  auto again = data::DecodeProfile(data::EncodeProfile(*profile));
  if (!again || !(*again == *profile)) __builtin_trap();
  return 0;
}
