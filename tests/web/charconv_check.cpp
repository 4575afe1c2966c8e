// Checks the floating-point std::from_chars and std::to_chars that the
// browser build adds to emscripten's C++ library (src/engine/web/include/
// charconv) against what the standard asks. Built by the browser build and
// run with node by scripts/web; prints each failure and exits 1 on any.
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <system_error>

namespace {

int failures = 0;

void Expect(bool ok, const std::string& what) {
  if (ok) return;
  std::printf("FAIL %s\n", what.c_str());
  ++failures;
}

struct ReadCase {
  const char* text;
  float value;  // what is read (or the untouched start value, -7)
  int used;     // characters taken
  std::errc error;
};

struct WriteCase {
  double value;
  bool isFloat;
  const char* text;
};

}  // namespace

int main() {
  const ReadCase reads[] = {
      {"1.5", 1.5f, 3, std::errc{}},
      {"-2.25e2", -225.0f, 7, std::errc{}},
      {"12px", 12.0f, 2, std::errc{}},
      {"3.", 3.0f, 2, std::errc{}},
      {".5", 0.5f, 2, std::errc{}},
      {"1e", 1.0f, 1, std::errc{}},
      {"0x10", 0.0f, 1, std::errc{}},  // no hexadecimal in the general format
      {"inf", INFINITY, 3, std::errc{}},
      {" 1", -7.0f, 0, std::errc::invalid_argument},  // no leading blank
      {"+1", -7.0f, 0, std::errc::invalid_argument},  // no '+'
      {"abc", -7.0f, 0, std::errc::invalid_argument},
      {"-", -7.0f, 0, std::errc::invalid_argument},
      {"", -7.0f, 0, std::errc::invalid_argument},
      {"1e999", -7.0f, 5, std::errc::result_out_of_range},  // value untouched
  };
  for (const ReadCase& c : reads) {
    float v = -7.0f;
    const auto r = std::from_chars(c.text, c.text + std::strlen(c.text), v);
    const bool same = (std::isinf(c.value) && std::isinf(v)) || v == c.value;
    Expect(same && r.ptr - c.text == c.used && r.ec == c.error,
           std::string("from_chars(\"") + c.text + "\") gave " + std::to_string(v) + ", used " +
               std::to_string(r.ptr - c.text));
  }
  double d = 0;
  const char* third = "0.3333333333333333";
  std::from_chars(third, third + std::strlen(third), d);
  Expect(d == 1.0 / 3, "from_chars reads a double to its last digit");

  const WriteCase writes[] = {
      {0.1, true, "0.1"},   {100, true, "100"},        {1e6, true, "1e+06"},  {1234567, true, "1234567"},
      {-2.25, true, "-2.25"}, {1e-5, true, "1e-05"},   {0.001, true, "0.001"}, {0, true, "0"},
      {3.14159, true, "3.14159"}, {0.1, false, "0.1"}, {1.0 / 3, false, "0.3333333333333333"},
      {1e100, false, "1e+100"},
  };
  for (const WriteCase& c : writes) {
    char buffer[64];
    const auto r = c.isFloat ? std::to_chars(buffer, buffer + sizeof buffer, static_cast<float>(c.value))
                             : std::to_chars(buffer, buffer + sizeof buffer, c.value);
    const std::string text(buffer, r.ptr);
    Expect(r.ec == std::errc{} && text == c.text, std::string("to_chars wrote \"") + text + "\", not \"" + c.text + "\"");
  }
  char tiny[3];
  Expect(std::to_chars(tiny, tiny + sizeof tiny, 12345.0f).ec == std::errc::value_too_large,
         "to_chars reports a buffer too small");

  if (failures) return 1;
  std::printf("charconv: all checks passed\n");
  return 0;
}
