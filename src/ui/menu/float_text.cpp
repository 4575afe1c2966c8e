#include "ui/menu/float_text.h"

#include <charconv>
#include <cmath>

namespace menu {

std::string FloatText(float value) {
  char buffer[32];
  // A whole number prints all its digits (100000, not 1e+05); the shortest
  // form is for the rest (2.5).
  if (std::isfinite(value) && value == std::trunc(value) && std::fabs(value) < 1e15f) {
    const auto whole = std::to_chars(buffer, buffer + sizeof buffer, static_cast<long long>(value));
    return std::string(buffer, whole.ptr);
  }
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

}  // namespace menu
