// Opening web links in the system browser, and whether the network can be
// reached. Only http and https links are opened: a link comes from scene
// data, and any other scheme could start an arbitrary handler.
#pragma once

#include <functional>
#include <string_view>

namespace engine::links {

// Opens the link; false (and a warning in the log) for an empty link, a
// scheme other than http/https, or a failure of the system.
bool Open(std::string_view url);
// Replaces the system's opener for links that Open accepts (tests, headless
// runs); an empty one puts the system's back.
using Opener = std::function<bool(std::string_view url)>;
void SetOpener(Opener opener);
// True when the link is one that Open accepts.
bool IsOpenable(std::string_view url);

// Whether a network interface is up with a route out. Sends no traffic.
bool IsReachable();
// Tests pin the answer (nullopt-like: -1 real, 0 no, 1 yes).
void PinReachable(int answer);

}  // namespace engine::links
