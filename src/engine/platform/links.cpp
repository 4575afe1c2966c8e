/*
 * Vets a link by scheme and characters, then passes it to the replacement opener if one is set,
 * otherwise to SDL. Whether the network is reachable comes from a pinned answer first, then from
 * the routing table on Linux; other platforms answer yes. Both overrides are process-wide statics.
 */
#include "engine/platform/links.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>

#include "engine/platform/log.h"

namespace engine::links {
namespace {

Opener& Replacement() {
  static Opener opener;
  return opener;
}

int& Pinned() {
  static int pinned = -1;
  return pinned;
}

// Only `text` is folded to lower case, so `prefix` must already be lower case to match.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
  return true;
}

}  // namespace

bool IsOpenable(std::string_view url) {
  const bool scheme = StartsWithNoCase(url, "https://") || StartsWithNoCase(url, "http://");
  if (!scheme) return false;
  // No spaces or control characters: a link is one token.
  return std::none_of(url.begin(), url.end(), [](char c) { return static_cast<unsigned char>(c) <= ' '; }) &&
         url.size() > 8;
}

bool Open(std::string_view url) {
  if (!IsOpenable(url)) {
    log::Warning("Link not opened: \"" + std::string(url) + "\" is not an http or https link");
    return false;
  }
  // The replacement runs after the check above, so it never sees a refused link.
  if (const Opener& replacement = Replacement()) return replacement(url);
  // SDL needs a terminated string, which a view does not promise.
  const std::string link(url);
  if (SDL_OpenURL(link.c_str()) != 0) {
    log::Warning("Link not opened: " + link + " (" + SDL_GetError() + ")");
    return false;
  }
  return true;
}

void SetOpener(Opener opener) { Replacement() = std::move(opener); }

void PinReachable(int answer) { Pinned() = answer; }

bool IsReachable() {
  if (Pinned() >= 0) return Pinned() == 1;
#ifdef __linux__
  // A default route in the kernel's table means some interface can reach
  // beyond this machine; reading it sends nothing over the network.
  std::ifstream routes("/proc/net/route");
  std::string line;
  std::getline(routes, line);  // header
  while (std::getline(routes, line)) {
    std::istringstream fields(line);
    std::string iface, destination;
    fields >> iface >> destination;
    if (destination == "00000000" && iface != "lo") return true;
  }
  return false;
#else
  return true;
#endif
}

}  // namespace engine::links
