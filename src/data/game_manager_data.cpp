#include "data/game_manager_data.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <filesystem>
#include <system_error>

#include "data/save_reader.h"
#include "data/save_writer.h"
#include "engine/files.h"
#include "engine/local_clock.h"
#include "engine/log.h"
#include "engine/settings_store.h"

namespace data {
namespace fs = std::filesystem;
namespace {

constexpr std::string_view kHat = "Hat";
constexpr std::string_view kGloves = "Gloves";
constexpr std::string_view kTatoo = "Tatoo";
constexpr std::string_view kSkin = "Skin";
constexpr std::string_view kColor = "Color";
constexpr int kColorBound = 99;
constexpr int kMaxAddedGold = 20000;
constexpr int kLastDay = 8;

// Counters and levels saturate instead of overflowing.
int Clamped(long long value) { return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX)); }

// At least two digits, the sign before them: -5 gives "-05".
std::string TwoDigits(long long value) {
  std::string digits = std::to_string(value < 0 ? -value : value);
  if (digits.size() < 2) digits.insert(0, 2 - digits.size(), '0');
  return value < 0 ? "-" + digits : digits;
}

// A float's integer part, truncated toward zero, held within int range.
int IntegerPart(float value) {
  if (!(value == value)) return 0;  // NaN
  return Clamped(static_cast<long long>(std::clamp(value, -2147483648.0f, 2147483520.0f)));
}

// The owned list and the selection a kind text names; null for other texts.
// Templates so that const and mutable profiles share one table.
template <class D>
auto OwnedListOf(D& d, std::string_view type) -> decltype(&d.listHatAva) {
  if (type == kHat) return &d.listHatAva;
  if (type == kGloves) return &d.listGlovesAva;
  if (type == kTatoo) return &d.listTatooAva;
  if (type == kSkin) return &d.listSkinAva;
  return nullptr;
}

template <class D>
auto SelectionOf(D& d, std::string_view type) -> decltype(&d.selectHat) {
  if (type == kHat) return &d.selectHat;
  if (type == kGloves) return &d.selectGloves;
  if (type == kTatoo) return &d.selectTatoo;
  if (type == kSkin) return &d.selectSkin;
  if (type == kColor) return &d.selectColor;
  return nullptr;
}

}  // namespace

void GameManagerData::Wake() {
  RegisterInstance(engine::DuplicatePolicy::KeepFirst);
  LoadCatalogue();
  ReadData();
  playInfo.MyData.Init();
  DailyRollOver();
}

void GameManagerData::LoadCatalogue() {
  const Catalogue& c = SharedCatalogue();
  listObject = c.listObject;
  listItem = c.listItem;
  listGloves = c.listGloves;
  listTatoo = c.listTatoo;
  listSkinShop = c.listSkinShop;
  listSkin = c.listSkin;
  listColor = c.listColor;
  statusTimer = c.statusTimer;
  statusBody = c.statusBody;
  if (!defaultSprite) defaultSprite = engine::Material::Shared("default");
  if (!blinkSprite) blinkSprite = engine::Material::Shared("blink");
}

std::string GameManagerData::FilePath() const { return engine::files::DataDir().string() + "/" + filename; }

void GameManagerData::ReadData() {
  const std::string path = FilePath();
  std::error_code ec;
  if (!fs::exists(path, ec)) {
    playInfo = PlayInfo::Fresh();
    WriteData();
    return;
  }

  std::string error;
  auto bytes = engine::files::ReadAll(path, &error);
  std::optional<PlayInfo> loaded;
  if (bytes) loaded = DecodeProfile(*bytes, &error);
  if (loaded) {
    playInfo = std::move(*loaded);
    const std::string& running = engine::files::AppVersion();
    if (playInfo.MyData.version != running) {
      playInfo.MyData.version = running;
      WriteData();
    }
    return;
  }

  // Keep the damaged bytes before the fresh profile replaces them, so that no
  // progress is destroyed without a trace.
  const std::string damaged = path + ".damaged";
  fs::rename(path, damaged, ec);
  if (ec && bytes) {
    std::string copyError;
    if (!engine::files::WriteAtomic(damaged, *bytes, &copyError))
      engine::log::Warning("Save file " + path + ": the damaged bytes could not be kept (" + copyError + ")");
  }
  engine::log::Warning("Save file " + path + " is damaged (" + error + "); it is kept as " + filename +
                       ".damaged and a fresh profile replaces it");
  playInfo = PlayInfo::Fresh();
  WriteData();
  engine::log::Error("cash");
}

void GameManagerData::WriteData() {
  EncodeProfile(playInfo, encoded_);
  std::string error;
  if (!engine::files::WriteAtomic(FilePath(), encoded_, &error)) engine::log::Error("Your are wrong bro " + error);
}

void GameManagerData::DailyRollOver() {
  engine::SettingsStore& settings = engine::SettingsStore::Get();
  const int today = engine::local_clock::DayOfMonth();
  if (!settings.HasKey("day")) {
    settings.SetInt("day", today);
    settings.SetInt("KOVRAB", 0);
    return;
  }
  if (settings.GetInt("day") == today) return;
  // An unclaimed reward waits: the step and the stored day stay as they are.
  if (settings.GetInt("KOVRAB") != 1) return;
  int& day = playInfo.MyData.currentDay;
  day = std::clamp(Clamped(static_cast<long long>(day) + 1), 0, kLastDay);
  WriteData();
  settings.SetInt("KOVRAB", 0);
  settings.SetInt("day", today);
}

void GameManagerData::SetGold(int type, int gold, bool add) {
  int amount = std::max(gold, 0);
  if (add && amount > kMaxAddedGold) amount = 0;
  int& counter = type == 0 ? playInfo.MyData.gold : type == 1 ? playInfo.MyData.goldVideo : playInfo.MyAchi.gold;
  const long long changed = add ? static_cast<long long>(counter) + amount : static_cast<long long>(counter) - amount;
  counter = Clamped(std::max(changed, 0LL));
  WriteData();
}

int GameManagerData::GetGold(int type) const {
  const int counter = type == 0 ? playInfo.MyData.gold : type == 1 ? playInfo.MyData.goldVideo : playInfo.MyAchi.gold;
  return std::max(counter, 0);
}

int GameManagerData::GetHighScore() const { return std::max(playInfo.MyAchi.highScore, 0); }

void GameManagerData::SetHighScore(int highscore) { playInfo.MyAchi.highScore = std::max(highscore, 0); }

MyAchievement& GameManagerData::GetAchivement() { return playInfo.MyAchi; }

void GameManagerData::SetAchivement(const MyAchievement& achi) { playInfo.MyAchi = achi; }

int GameManagerData::GetStatusLevel(std::string_view name) const {
  if (name == "Timer") return playInfo.MyData.levelTimer;
  if (name == "Body") return playInfo.MyData.levelBody;
  return 0;
}

void GameManagerData::SetStatusLevel(std::string_view name) {
  MyData& d = playInfo.MyData;
  if (name == "Timer") {
    d.levelTimer = Clamped(static_cast<long long>(d.levelTimer) + 1);
  } else if (name == "Body") {
    d.levelBody = Clamped(static_cast<long long>(d.levelBody) + 1);
    SetListItemAva(d.levelBody, kSkin);
    SetItemSelect(d.levelBody, kSkin);
  }
  WriteData();
}

const IdList& GameManagerData::GetListItemAva(std::string_view type) const {
  static const IdList kNone;
  const IdList* list = OwnedListOf(playInfo.MyData, type);
  return list ? *list : kNone;
}

void GameManagerData::SetListItemAva(int value, std::string_view type) {
  IdList* list = OwnedListOf(playInfo.MyData, type);
  if (list && list->Contains(value)) {
    const std::string message = "The item already have.";
    if (dialogShow) dialogShow(message);
    else engine::log::Info(message);
    return;
  }
  if (list) list->Add(value);
  WriteData();
}

int GameManagerData::SelectionBound(std::string_view type) const {
  if (type == kHat) return static_cast<int>(listItem.size());
  if (type == kGloves) return static_cast<int>(listGloves.size());
  if (type == kTatoo) return static_cast<int>(listTatoo.size());
  if (type == kSkin) return static_cast<int>(listSkin.size());
  return kColorBound;
}

int GameManagerData::GetItemSelect(std::string_view type) const {
  const int* selection = SelectionOf(playInfo.MyData, type);
  return selection ? std::clamp(*selection, 0, SelectionBound(type)) : 0;
}

void GameManagerData::SetItemSelect(int select, std::string_view type) {
  if (int* selection = SelectionOf(playInfo.MyData, type)) *selection = std::clamp(select, 0, SelectionBound(type));
  WriteData();
}

int GameManagerData::GetCurrentDay() const { return playInfo.MyData.currentDay; }

std::string GameManagerData::ClockCal(std::uint64_t oldTime, float msToWait, int show) {
  // Whole milliseconds since `oldTime`, in unsigned arithmetic: a moment in
  // the future wraps to a huge elapsed time, as the countdown always did.
  const std::uint64_t now = static_cast<std::uint64_t>(engine::local_clock::Ticks());
  const float elapsed = static_cast<float>((now - oldTime) / 10000u);
  float remaining = (msToWait - elapsed) / 1000.0f;
  const int hours = IntegerPart(remaining) / 3600;
  remaining -= static_cast<float>(hours) * 3600.0f;
  const int minutes = IntegerPart(remaining) / 60;

  std::string text;
  if (show == 3) text = std::to_string(hours) + ":" + TwoDigits(minutes) + ":";
  else if (show >= 2) text = TwoDigits(minutes) + ":";

  // Seconds keep the sign of what remains; halves round away from zero, so
  // 59.6 shows as 60.
  const float seconds = std::round(std::fmod(remaining, 60.0f));
  return text + TwoDigits(std::isfinite(seconds) ? static_cast<long long>(seconds) : 0);
}

}  // namespace data
