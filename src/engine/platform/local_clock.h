// The local wall clock, as the daily reward reads it. Tests and demos can pin
// it to a fixed moment.
#pragma once

#include <cstdint>
#include <optional>

namespace engine::local_clock {

struct Moment {
  int year, month, day, hour, minute, second;
};

// Day of the month, 1 to 31, of the local time.
int DayOfMonth();
// 100-nanosecond units since 0001-01-01 00:00 of the local wall clock.
std::int64_t Ticks();
// The local date and time.
Moment Now();

// Pins the clock to `moment` (nullopt returns to the real clock).
void Pin(std::optional<Moment> moment);
// Tick count of a local date and time, proleptic Gregorian calendar.
std::int64_t TicksOf(const Moment& moment);

}  // namespace engine::local_clock
