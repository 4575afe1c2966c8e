/*
 * Turns the local wall clock, or a pinned moment, into calendar fields and 100-nanosecond ticks.
 * Now and Ticks both consult the pin first, and both tick paths go through TicksOf, so pinned and
 * real times share one scale.
 */
#include "engine/platform/local_clock.h"

#include <chrono>
#include <ctime>

namespace engine::local_clock {
namespace {

std::optional<Moment>& Pinned() {
  static std::optional<Moment> pinned;
  return pinned;
}

// Days from 0001-01-01 to the given date (proleptic Gregorian).
std::int64_t DaysFromYearOne(int year, int month, int day) {
  // Counts leap days in the finished years only; this year's is added after February. For
  // 2024-03-01: 738395 + 505 - 20 + 5, then 59 + 1, gives 738945.
  const int y = year - 1;
  std::int64_t days = static_cast<std::int64_t>(y) * 365 + y / 4 - y / 100 + y / 400;
  static const int before[] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
  // The month must be 1 to 12, as it indexes the table.
  days += before[month - 1];
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  if (leap && month > 2) ++days;
  return days + day - 1;
}

}  // namespace

void Pin(std::optional<Moment> moment) { Pinned() = moment; }

Moment Now() {
  if (Pinned()) return *Pinned();
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
}

int DayOfMonth() { return Now().day; }

std::int64_t TicksOf(const Moment& m) {
  const std::int64_t seconds =
      DaysFromYearOne(m.year, m.month, m.day) * 86400 + m.hour * 3600 + m.minute * 60 + m.second;
  return seconds * 10'000'000;
}

std::int64_t Ticks() {
  if (Pinned()) return TicksOf(*Pinned());
  // Keep the sub-second part of the real clock.
  const auto now = std::chrono::system_clock::now();
  // Nanoseconds within the current second; divided by 100 they stay below one second's 10,000,000
  // ticks.
  const auto sub = std::chrono::duration_cast<std::chrono::nanoseconds>(now.time_since_epoch()).count() % 1'000'000'000;
  return TicksOf(Now()) + sub / 100;
}

}  // namespace engine::local_clock
