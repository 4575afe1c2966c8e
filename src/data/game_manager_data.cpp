#include "data/game_manager_data.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "data/player_messages.h"
#include "data/save_layout.h"
#include "engine/platform/files.h"
#include "engine/platform/local_clock.h"
#include "engine/platform/log.h"
#include "engine/platform/save_status.h"
#include "engine/platform/settings_store.h"
#include "engine/platform/summary.h"

namespace data {
namespace {

// The profile's counter of a coin kind; kinds other than coins and video
// coins reach the statistics' counter.
template <class Info>
auto& CounterOf(Info& info, CoinKind type) {
  if (type == CoinKind::Coins) return info.MyData.gold;
  if (type == CoinKind::VideoCoins) return info.MyData.goldVideo;
  return info.MyAchi.gold;
}

constexpr std::string_view kHat = "Hat";
constexpr std::string_view kGloves = "Gloves";
constexpr std::string_view kTatoo = "Tatoo";
constexpr std::string_view kSkin = "Skin";
constexpr std::string_view kColor = "Color";
constexpr int kColorBound = 99;
constexpr int kMaxAddedGold = 20000;
constexpr int kLastDay = 8;
// Settings key of a daily roll-over that is written to the settings but not
// yet to the save file: the step it leads to.
constexpr std::string_view kPendingStep = "dayPending";

// Settings keys of a daily claim written to the settings but not yet to the
// save file: the coins before and after it, and the skin and hat it gives
// (-1 for none).
constexpr std::string_view kClaimFrom = "claimFrom";
constexpr std::string_view kClaimTo = "claimTo";
constexpr std::string_view kClaimSkin = "claimSkin";
constexpr std::string_view kClaimHat = "claimHat";

// The day of the month of a claim paid on a profile that is only in memory
// (0 for none): that day's reward is not offered again in this run.
int& ClaimedInMemoryDay() {
  static int day = 0;
  return day;
}

// What the player is told about the save, in plain words.
constexpr std::string_view kNotRememberedText =
    "Today's reward cannot be claimed now: the claim cannot be saved. Nothing was paid.";
constexpr std::string_view kNotKeptText =
    "This browser cannot keep your progress. Play on, but your coins are lost when the page closes.";

// Counters and levels saturate instead of overflowing.
int Clamped(long long value) { return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX)); }

// A coin counter after `gold` more are added: nothing for an addition above
// the bound, never below 0.
int AddedGold(int counter, int gold) {
  int amount = std::max(gold, 0);
  if (amount > kMaxAddedGold) amount = 0;
  return Clamped(std::max(static_cast<long long>(counter) + amount, 0LL));
}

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
  FinishClaim();
  DailyRollOver();
  TellIfNotKept();
}

void GameManagerData::TellIfNotKept() {
  if (engine::save_status::StorageKept()) return;
  PlayerMessages::TellOnce(std::string(kNotKeptText));
  engine::summary::SetBool("notKeptTold", true);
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

const engine::files::ReplacedFile& GameManagerData::SaveFile() {
  const std::string& dir = engine::files::DataDir().native();
  const std::string& path = saveFile_.Path().native();
  const bool same = path.size() == dir.size() + 1 + filename.size() && path.compare(0, dir.size(), dir) == 0 &&
                    path[dir.size()] == '/' && path.compare(dir.size() + 1, filename.size(), filename) == 0;
  if (!same) saveFile_ = engine::files::ReplacedFile(FilePath());
  return saveFile_;
}

void GameManagerData::ReadData() {
  const bool carried = save_.Load(
      FilePath(), playInfo, ListBound(), [this](PlayInfo& profile) { return ClampRanges(profile); },
      [this] { WriteData(); });
  // The profile in memory, and its claim, gave way to the file's.
  if (!carried && save_.Ours()) ClaimedInMemoryDay() = 0;
}

GameManagerData::Step::~Step() {
  if (--data_.stepDepth_ > 0 || !data_.stepWrite_) return;
  data_.stepWrite_ = false;
  data_.WriteData();
}

void GameManagerData::SetSavesInBackground(bool on) {
  if (!on) FinishSaving();
  backgroundSaves_ = on;
}

void GameManagerData::FinishSaving() { save_.Collect(playInfo, true); }

void GameManagerData::Tick() { save_.Collect(playInfo, false); }

void GameManagerData::Destroyed() { FinishSaving(); }

void GameManagerData::WriteData() {
  if (stepDepth_ > 0) {
    stepWrite_ = true;
    return;
  }
  if (backgroundSaves_ && !claimOpen_) {
    save_.SaveSoon(SaveFile(), playInfo);
    TellIfNotKept();
    return;
  }
  if (!save_.Save(SaveFile(), playInfo)) return;
  if (claimOpen_) CloseClaim();
  TellIfNotKept();
}

std::string GameManagerData::ClampRanges(PlayInfo& profile) const {
  MyData& d = profile.MyData;
  std::vector<std::string> fields;
  const auto clamp = [&](int& value, int last, const char* name) {
    const int clamped = std::clamp(value, 0, std::max(last, 0));
    if (clamped == value) return;
    fields.push_back(std::string(name) + " " + std::to_string(value));
    value = clamped;
  };
  clamp(d.currentDay, kLastDay, "currentDay");
  // A track's level is at most its last level; without a catalogue (tests)
  // only a negative level is out of range.
  const auto last = [](const CreateStatus& track) {
    return track.status.empty() ? INT_MAX : static_cast<int>(track.status.size()) - 1;
  };
  clamp(d.levelTimer, last(statusTimer), "levelTimer");
  clamp(d.levelBody, last(statusBody), "levelBody");
  std::string what;
  for (const std::string& field : fields) what += (what.empty() ? "" : ", ") + field;
  return what;
}

GameManagerData::Claim GameManagerData::ClaimDaily(const DailyReward& reward) {
  if (DailyClaimed()) return Claim::AlreadyClaimed;
  engine::SettingsStore& settings = engine::SettingsStore::Get();
  const int today = engine::local_clock::DayOfMonth();
  const bool items = playInfo.MyData.currentDay >= reward.itemStep;
  const auto pay = [&] {
    Step step(*this);
    if (items) {
      SetListItemAva(reward.skin, kSkin);
      SetListItemAva(reward.hat, kHat);
    } else {
      SetGold(CoinKind::Coins, reward.gold, true);
    }
  };
  // A save that is only in memory never holds this claim: marking it in the
  // settings would take the step's coins from the real save.
  if (!save_.CanSave(FilePath())) {
    engine::log::Info("Daily reward paid on the profile in memory; the settings are left as they are");
    ClaimedInMemoryDay() = today;
    pay();
    return Claim::PaidInMemory;
  }
  const int before = playInfo.MyData.gold;
  // The claim belongs to today: the next step waits for another day even when
  // this claim comes days after the last roll-over.
  if (!settings.SetInts({{"KOVRAB", 1},
                         {"day", today},
                         {kClaimFrom, before},
                         {kClaimTo, items ? before : AddedGold(before, reward.gold)},
                         {kClaimSkin, items ? reward.skin : -1},
                         {kClaimHat, items ? reward.hat : -1}})) {
    engine::log::Warning("Daily reward not paid: that it was claimed cannot be saved in the settings");
    PlayerMessages::Show(std::string(kNotRememberedText));
    return Claim::NotRemembered;
  }
  claimOpen_ = true;
  pay();
  return Claim::Paid;
}

bool GameManagerData::DailyClaimed() const {
  return engine::SettingsStore::Get().GetInt("KOVRAB", 0) == 1 ||
         ClaimedInMemoryDay() == engine::local_clock::DayOfMonth();
}

void GameManagerData::FinishClaim() {
  engine::SettingsStore& settings = engine::SettingsStore::Get();
  if (!settings.HasKey(kClaimTo)) return;
  // The note waits for a start whose save can be written.
  if (!save_.CanSave(FilePath())) return;
  claimOpen_ = true;
  // A save still holding the coins from before the claim did not get it; any
  // other save holds the claim and what followed it already.
  if (playInfo.MyData.gold == settings.GetInt(kClaimFrom)) {
    engine::log::Info("A daily claim cut short is finished: its coins and items are set in the save");
    Step step(*this);
    const int to = settings.GetInt(kClaimTo);
    if (playInfo.MyData.gold != to) {
      playInfo.MyData.gold = to;
      WriteData();
    }
    for (const auto& [key, kind] : {std::pair{kClaimSkin, kSkin}, std::pair{kClaimHat, kHat}}) {
      const int id = settings.GetInt(key, -1);
      if (id >= 0 && !GetListItemAva(kind).Contains(id)) SetListItemAva(id, kind);
    }
  }
  if (claimOpen_ && save_.Saved()) CloseClaim();
}

void GameManagerData::CloseClaim() {
  if (engine::SettingsStore::Get().DeleteKeys({kClaimFrom, kClaimTo, kClaimSkin, kClaimHat})) claimOpen_ = false;
}

int GameManagerData::ListBound() const {
  const std::size_t largest = std::max({listItem.size(), listGloves.size(), listTatoo.size(), listSkin.size(),
                                        listSkinShop.size()});
  return std::max(save_layout::kMinListBound, Clamped(static_cast<long long>(largest) * 4));
}

void GameManagerData::DailyRollOver() {
  engine::SettingsStore& settings = engine::SettingsStore::Get();
  const int today = engine::local_clock::DayOfMonth();
  int& step = playInfo.MyData.currentDay;
  // A roll-over cut short: the settings already hold its outcome and the step
  // it leads to; the step is set (not added to) so that finishing twice is the
  // same as once.
  if (settings.HasKey(kPendingStep)) {
    const int pending = std::clamp(settings.GetInt(kPendingStep), 0, kLastDay);
    if (step != pending) {
      step = pending;
      WriteData();
    }
    if (save_.Saved()) settings.DeleteKey(kPendingStep);
  }
  if (!settings.HasKey("day")) {
    settings.SetInts({{"day", today}, {"KOVRAB", 0}});
    return;
  }
  if (settings.GetInt("day") == today) return;
  // An unclaimed reward waits: the step and the stored day stay as they are.
  if (settings.GetInt("KOVRAB") != 1) return;
  const int next = std::clamp(Clamped(static_cast<long long>(step) + 1), 0, kLastDay);
  // Without the settings on disk the roll-over would be made again next time.
  if (!settings.SetInts({{"KOVRAB", 0}, {"day", today}, {kPendingStep, next}})) return;
  step = next;
  WriteData();
  if (save_.Saved()) settings.DeleteKey(kPendingStep);
}

void GameManagerData::SetGold(CoinKind type, int gold, bool add) {
  int& counter = CounterOf(playInfo, type);
  counter = add ? AddedGold(counter, gold)
                : Clamped(std::max(static_cast<long long>(counter) - std::max(gold, 0), 0LL));
  WriteData();
}

int GameManagerData::GetGold(CoinKind type) const {
  return std::max(CounterOf(playInfo, type), 0);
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
    PlayerMessages::Show("The item already have.");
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
