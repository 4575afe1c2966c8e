// Fuzz target: the catalogue loader on arbitrary text. The first byte picks
// which catalogue file the text stands for; bad data may only be logged.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "data/catalogue.h"
#include "engine/log.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::log::SetHook([](engine::log::Level, std::string_view) {}, /*quiet=*/true);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  if (size == 0) return 0;
  constexpr std::size_t kFiles = std::size(data::kCatalogueFiles);
  const std::string_view file = data::kCatalogueFiles[bytes[0] % kFiles];
  const std::string_view text(reinterpret_cast<const char*>(bytes + 1), size - 1);
  data::Catalogue catalogue;
  data::ReadCatalogueText(file, text, catalogue);
  data::CheckCatalogue(catalogue);
  return 0;
}
