// The data manager of a scene: owns the player's profile and the designer
// catalogue, loads the profile from the save file when it wakes, and applies
// every rule that changes the profile, saving the whole file after each change.
//
// Waking, in order: register as the instance unless a live one exists (a
// second manager still does the rest on its own copy); take the catalogue;
// `ReadData`; `MyData.Init`; `DailyRollOver`. All before any first frame, so
// every component can read the profile from its first frame on. The manager
// belongs to its scene: every scene load makes a new one, which reads the file
// again.
//
// Main thread only; every operation, its write included, completes before it
// returns. Errors never leave an operation: failed reads and writes are logged.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "data/catalogue.h"
#include "data/coin_kind.h"
#include "data/play_info.h"
#include "data/save_protection.h"
#include "engine/platform/files.h"
#include "engine/render/material.h"
#include "engine/scene/component.h"
#include "engine/scene/single_instance.h"

namespace data {

class GameManagerData : public engine::Component, public engine::SingleInstance<GameManagerData> {
 public:
  GameManagerData() = default;

  // --- designer catalogue, in the designer's order (data/catalogue.h) ---
  std::vector<CreateObject> listObject;
  std::vector<CreateItems> listItem;      // hats; its length bounds selectHat
  std::vector<CreateItems> listGloves;    // bounds selectGloves
  std::vector<CreateItems> listTatoo;     // bounds selectTatoo
  std::vector<CreateItems> listSkinShop;  // shop entries of the skins
  std::vector<CreateSkin> listSkin;       // bounds selectSkin
  std::vector<CreateColor> listColor;
  CreateStatus statusTimer;
  CreateStatus statusBody;
  // The shared sprite materials of the hit flash: the normal one a flashing
  // sprite returns to, and the flash. The engine's "default" and "blink"
  // unless the scene set others before waking.
  engine::MaterialRef defaultSprite;
  engine::MaterialRef blinkSprite;

  // --- the profile ---
  std::string filename = "kzyumy0u";  // the save file's name, in the data folder
  PlayInfo playInfo;                  // replaced as a whole by ReadData only

  // The data folder, "/", then `filename`.
  std::string FilePath() const;
  // Takes the shared catalogue into the lists above, and the engine's flash
  // materials where none is set.
  void LoadCatalogue();
  // Loads the profile, every read and write going through the save file's
  // protection (data/save_protection.h). Only a missing file is a first
  // start: the fresh profile is written at once. A file that cannot be opened
  // or read is left as it is: the fresh profile is played in memory and never
  // saved over it.
  // A damaged file (it fails to parse, is above the size bound, or a folder or
  // FIFO stands in its place) is kept aside under a name of its own
  // ("<filename>.damaged.<n>", the newest ten kept), replaced by the fresh
  // profile and reported as the error "cash"; if it cannot be kept, nothing is
  // written over it until a later save manages to keep it. A changed
  // application version is stored and written. Messages about the save reach
  // the player once per run (PlayerMessages). When a save of this run failed,
  // the profile of the run, newer than the file, is carried on instead.
  virtual void ReadData();
  // Saves the whole profile through an atomic replace of the file. On failure
  // logs "Your are wrong bro " and the reason, tells the player once that
  // progress cannot be saved, and keeps the profile as it is; every later save
  // tries again. Refused (and reported as not saved) while the file on disk
  // holds bytes that could not be read or kept.
  virtual void WriteData();
  // True when the latest WriteData reached the disk (of those written in the
  // background, the latest whose outcome was collected).
  bool Saved() const { return save_.Saved(); }
  // In play the saves are written by a thread of their own, so a frame never
  // waits for the disk; each is still one whole, flushed replace of the file,
  // and its outcome is collected in a later frame. Turned off, the one under
  // way is waited for and reported. A save that closes a daily claim is
  // always written at once.
  void SetSavesInBackground(bool on);
  // Waits for a save being written in the background and reports it.
  void FinishSaving();

  // One player action (a buy, an upgrade, the free coins, a gift): while a
  // step is open, the saves its rules ask for are held, and the outermost
  // step's end makes them one write of the whole profile, so that a kill
  // leaves the file as it was before the action or after it, never between.
  class Step {
   public:
    explicit Step(GameManagerData& data) : data_(data) { ++data_.stepDepth_; }
    ~Step();
    Step(const Step&) = delete;
    Step& operator=(const Step&) = delete;

   private:
    GameManagerData& data_;
  };

  // What the daily reward of the current step pays: `gold` coins, or, from
  // `itemStep` on, the skin `skin` and the hat `hat`.
  struct DailyReward {
    int gold = 0;
    int itemStep = 7;
    int skin = 4;
    int hat = 13;
  };
  enum class Claim {
    Paid,           // paid, and remembered as claimed (the settings and the save)
    PaidInMemory,   // the save is only in memory: paid there, the settings untouched
    AlreadyClaimed, // today's reward was claimed: nothing paid
    NotRemembered,  // the settings cannot be written: nothing paid, the player told
  };
  // Claims today's reward. The settings are written first, in one write that
  // marks the claim (settings keys "KOVRAB" and "day") and notes what the
  // save must hold once it is paid; the save follows, and the note goes once
  // a save holds the claim. A start that finds the note finishes the claim by
  // setting the coins to the noted total, so a kill at any moment pays the
  // day once or not at all, and never marks it claimed without its coins.
  Claim ClaimDaily(const DailyReward& reward);
  // True once today's reward was claimed (in memory too, for a save that is
  // only in memory).
  bool DailyClaimed() const;
  // Advances the daily-reward step once the current reward was claimed and the
  // day of the month changed (settings keys "day" and "KOVRAB"); writes then.
  // The settings are changed first, in one write that also notes the step it
  // leads to ("dayPending"); the note is removed once the step is saved, and a
  // roll-over that was cut short is finished at the next waking, so a kill at
  // any moment neither skips nor repeats a step.
  void DailyRollOver();

  // --- progress rules; every Set... writes unless said otherwise ---
  // Changes a coin counter (coins, video coins, or the statistics' counter)
  // by max(gold, 0); an addition above 20000 adds nothing; a counter never
  // goes below 0.
  void SetGold(CoinKind type, int gold, bool add);
  // The counter of that kind, never below 0.
  int GetGold(CoinKind type) const;
  // The high score, never below 0.
  int GetHighScore() const;
  // Replaces the high score with max(highscore, 0); does not write.
  void SetHighScore(int highscore);
  // The profile's statistics object itself (the game-over flow changes it in place).
  MyAchievement& GetAchivement();
  // Replaces the statistics; does not write.
  void SetAchivement(const MyAchievement& achi);
  // Level of the "Timer" or "Body" track; 0 for any other name.
  int GetStatusLevel(std::string_view name) const;
  // Raises a track by one level; reaching level n of "Body" gives skin n and
  // puts it on. Any other name only writes.
  void SetStatusLevel(std::string_view name);
  // The owned list of "Hat", "Gloves", "Tatoo" or "Skin"; an empty list otherwise.
  const IdList& GetListItemAva(std::string_view type) const;
  // Adds an id to the kind's owned list and writes. An id already owned shows
  // "The item already have." and neither changes nor writes; "Color" and
  // unknown kinds only write.
  void SetListItemAva(int value, std::string_view type);
  // The kind's selection clamped to 0 .. its bound (list length; 99 for
  // "Color"); 0 for an unknown kind. The stored value is not changed.
  int GetItemSelect(std::string_view type) const;
  // Stores the selection clamped to the same range; unknown kinds only write.
  void SetItemSelect(int select, std::string_view type);
  // The daily-reward step.
  int GetCurrentDay() const;
  // Countdown text for a deadline `msToWait` milliseconds after `oldTime`
  // (local clock ticks of 100 ns): "h:mm:ss" with `show` 3, "mm:ss" with 2 or
  // more than 3, "ss" below 2. Not clamped: after the deadline it turns negative.
  static std::string ClockCal(std::uint64_t oldTime, float msToWait, int show);

 protected:
  void Wake() override;
  void Tick() override;
  void Destroyed() override;

 private:
  int SelectionBound(std::string_view type) const;
  // Most ids an owned list may hold when read back: the catalogue's largest
  // kind with room to spare.
  int ListBound() const;
  // Finishes a daily claim cut short, found noted in the settings.
  void FinishClaim();
  // Removes the claim's note from the settings once a save holds the claim.
  void CloseClaim();
  // Clamps the step and the track levels of a profile just read into their
  // ranges; names what was out of range ("" when nothing was).
  std::string ClampRanges(PlayInfo& profile) const;
  // Tells the player once when the browser's storage does not keep the save.
  void TellIfNotKept();

  SaveProtection save_;     // every read and write of the save file
  // The save file's names for WriteAtomic, made again only when the data
  // folder or `filename` changed.
  const engine::files::ReplacedFile& SaveFile();
  engine::files::ReplacedFile saveFile_;
  int stepDepth_ = 0;      // open Steps
  bool stepWrite_ = false; // a save was asked for within the open Step
  bool claimOpen_ = false; // the settings note a claim that no save holds yet
  bool backgroundSaves_ = false;
};

}  // namespace data
