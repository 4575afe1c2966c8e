// Input of a frame (keys, pointers, focus) and scripted input: parsing good
// and malformed lines, and applying entries at their frames.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "engine/platform/files.h"
#include "engine/input/input.h"
#include "engine/input/input_script.h"
#include "engine/platform/log.h"
#include "support/hostile_asset.h"
#include "ui_fixture.h"
#include "support/temp_data_dir.h"

namespace {

using engine::input::Key;
using engine::input::ScriptEntry;

TEST(InputScriptParse, GoodLines) {
  // Eleven lines make eight entries: the two comments and the blank line give none. Leading
  // blanks, a tab, a carriage return and a missing final newline are all accepted.
  const char* text =
      "# a run of taps\n"
      "30 tap 100 900\n"
      "\n"
      "   12   key D   \r\n"
      "12 key Back\n"
      "45 key Escape\n"
      "60 click btnPlay\n"
      "61 click Grid  Button 3 \n"
      "5 tap 12.5 -3\n"
      "\t# indented comment\n"
      "30 key A";  // no final newline
  std::string error;
  const auto entries = engine::input::ParseScript(text, "run.txt", &error);
  ASSERT_TRUE(entries) << error;
  ASSERT_EQ(entries->size(), 8u);
  // Sorted by frame, file order kept within a frame.
  const std::int64_t frames[] = {5, 12, 12, 30, 30, 45, 60, 61};
  for (std::size_t i = 0; i < 8; ++i) EXPECT_EQ((*entries)[i].frame, frames[i]) << i;
  EXPECT_EQ((*entries)[0].kind, ScriptEntry::Kind::Tap);
  EXPECT_EQ((*entries)[0].position, (engine::Vec2{12.5f, -3}));
  EXPECT_EQ((*entries)[1].key, Key::D);
  EXPECT_EQ((*entries)[2].key, Key::Back);
  EXPECT_EQ((*entries)[3].kind, ScriptEntry::Kind::Tap);
  EXPECT_EQ((*entries)[3].line, 2);
  EXPECT_EQ((*entries)[4].key, Key::A);
  EXPECT_EQ((*entries)[6].name, "btnPlay");
  EXPECT_EQ((*entries)[7].name, "Grid  Button 3");  // inner spaces kept, the line's end trimmed
  // Empty text gives an empty list, not a failed parse, which is why the result can be
  // dereferenced here.
  EXPECT_TRUE(engine::input::ParseScript("", "empty.txt", &error)->empty());
}

TEST(InputScriptParse, MalformedLinesNameTheFileTheLineAndTheFault) {
  struct Case {
    const char* text;
    const char* fragment;
  };
  // Key names are matched by case: "D" parses in the test above, "d" does not. Blanks after
  // "click" do not count as a name.
  const Case cases[] = {
      {"tap 1 2", "'tap' is not a frame number"},
      {"-1 tap 1 2", "'-1' is not a frame number"},
      {"1.5 tap 1 2", "'1.5' is not a frame number"},
      {"10", "needs an action"},
      {"10 tap 100", "tap needs two coordinates"},
      {"10 tap 100 200 300", "tap needs two coordinates"},
      {"10 tap x 200", "tap coordinates must be numbers"},
      {"10 key", "key needs one key name"},
      {"10 key W", "unknown key 'W'"},
      {"10 key d", "unknown key 'd'"},
      {"10 click", "click needs an object name"},
      {"10 click   ", "click needs an object name"},
      {"10 swipe 1 2", "unknown action 'swipe'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string error;
    const std::string text = std::string("# header\n0 key A\n") + c.text + "\n";
    EXPECT_FALSE(engine::input::ParseScript(text, "bad.txt", &error));
    EXPECT_NE(error.find("bad.txt line 3: "), std::string::npos) << error;
    EXPECT_NE(error.find(c.fragment), std::string::npos) << error;
  }
}

TEST(InputScriptLoad, AMissingFileIsAnErrorAndKeepsTheRunningScript) {
  engine::input::Reset();
  // Key D at frame 0 marks this script: if D is down after BeginFrame(0), the failed load has not
  // replaced it.
  engine::input::SetScript(*engine::input::ParseScript("0 key D", "x", nullptr));
  std::string error;
  EXPECT_FALSE(engine::input::LoadScript("no/such/script.txt", &error));
  EXPECT_NE(error.find("no/such/script.txt"), std::string::npos) << error;
  engine::input::BeginFrame(0);
  EXPECT_TRUE(engine::input::KeyDown(Key::D));
  // Input state is shared by the whole process, so it is cleared here to keep this script out of
  // later tests.
  engine::input::Reset();
}

// Whatever stands where the script should be, loading it fails with the
// file and the reason, and the running script stays as it was; a script
// that is empty is a script with no input.
TEST(InputScriptLoad, AHostileFileInPlaceOfTheScriptIsAnErrorWithItsReason) {
  using testing_support::Hostile;
  for (Hostile kind : testing_support::kHostileCases) {
    SCOPED_TRACE(testing_support::HostileName(kind));
    engine::input::Reset();
    // Installed afresh for each case, because the Empty case replaces the script and BeginFrame(0)
    // has already played its only entry.
    engine::input::SetScript(*engine::input::ParseScript("0 key D", "x", nullptr));
    // The case is made as an asset; the script is given by its full path.
    testing_support::HostileAsset asset("scripts/run.txt", kind);
    const auto path = engine::files::AssetRoots().front() / "scripts" / "run.txt";
    std::string error;
    const bool loaded = engine::input::LoadScript(path, &error);
    // An empty file loads as a script without entries and takes the place of the running one, so
    // key D is not pressed.
    if (kind == Hostile::Empty) {
      EXPECT_TRUE(loaded) << error;
      engine::input::BeginFrame(0);
      EXPECT_FALSE(engine::input::KeyDown(Key::D));
      continue;
    }
    EXPECT_FALSE(loaded);
    EXPECT_NE(error.find("cannot read input script " + path.string()), std::string::npos) << error;
    EXPECT_NE(error.find(testing_support::HostileReason(kind)), std::string::npos) << error;
    engine::input::BeginFrame(0);
    EXPECT_TRUE(engine::input::KeyDown(Key::D)) << "the running script is kept";
  }
  engine::input::Reset();
}

// Numbers out of their range on a line are errors naming the line.
TEST(InputScriptLoad, NumbersOutOfRangeAreErrorsWithTheirLine) {
  // Values just past a limit or far beyond it: 0 and 601 lie on either side of the 1 to 600 frames
  // of a drag, 1e40 is above the largest float (about 3.4e38), and the twenty nines do not fit in
  // 64 bits.
  const struct Case {
    const char* text;
    const char* error;
  } cases[] = {
      {"-1 tap 1 2", "bad.txt line 1: '-1' is not a frame number"},
      {"0 key D\n99999999999999999999 key A", "bad.txt line 2: '99999999999999999999' is not a frame number"},
      {"3 tap 1e40 2", "bad.txt line 1: tap coordinates must be numbers"},
      {"3 drag 1 2 3 4 601", "bad.txt line 1: drag needs two points and a frame count from 1 to 600"},
      {"3 drag 1 2 3 4 0", "drag needs two points and a frame count from 1 to 600"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string error;
    EXPECT_FALSE(engine::input::ParseScript(c.text, "bad.txt", &error));
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
  }
}

class ScriptRunTest : public ui_test::UiFixture {};

TEST_F(ScriptRunTest, EntriesApplyAtTheirFrameOnly) {
  // The target fills the 720 x 1280 screen, so each scripted tap lands on it. The button is a 10 x
  // 10 corner box that none of the taps hits, so its clicks can come only from the click entry.
  auto& target = Box("Target", {0, 0}, {720, 1280});
  auto& spy = target.AddComponent<ui_test::PressSpy>();
  auto& buttonObject = Box("btnPlay", {0, 0}, {10, 10});
  auto& button = buttonObject.AddComponent<engine::ui::Button>();
  int clicks = 0;
  button.onClick.AddListener([&] { ++clicks; });

  const testing_support::TempDir folder("ko_ui_script_");
  const auto path = folder / "script.txt";
  {
    std::ofstream out(path);
    // Frame 2 is written before frame 1 to show that entries are played by frame and not by file
    // order. Frame 3 holds a click and two taps, which must all apply together.
    out << "2 tap 100 200\n1 key D\n3 click btnPlay\n3 tap 50 60\n3 tap 70 80\n4 click nobody\n";
  }
  std::string error;
  ASSERT_TRUE(engine::input::LoadScript(path, &error)) << error;
  // The file is deleted before the first frame, so the run depends only on what LoadScript has
  // already read.
  std::filesystem::remove(path);

  engine::log::Capture log;
  std::vector<int> pressesAt, keysAt, clicksAt;
  // Presses and clicks add up over the run, so each frame is compared with the totals before it.
  // KeyDown is asked after Frame() and still answers for that frame; a key that stayed down would
  // also show up at frames 2 to 5.
  for (int frame = 0; frame < 6; ++frame) {
    const std::size_t before = spy.presses.size();
    const int clicksBefore = clicks;
    Frame();
    if (spy.presses.size() != before) pressesAt.push_back(frame);
    if (engine::input::KeyDown(Key::D)) keysAt.push_back(frame);
    if (clicks != clicksBefore) clicksAt.push_back(frame);
  }
  EXPECT_EQ(pressesAt, (std::vector<int>{2, 3}));
  EXPECT_EQ(keysAt, (std::vector<int>{1}));
  EXPECT_EQ(clicksAt, (std::vector<int>{3}));
  EXPECT_EQ(clicks, 1);
  // One press at frame 2 and two at frame 3. `pressesAt` lists frame 3 once because it notes
  // frames, not presses.
  ASSERT_EQ(spy.presses.size(), 3u);
  EXPECT_EQ(spy.presses[0], (engine::Vec2{100, 200}));  // script positions are screen pixels
  EXPECT_TRUE(log.Contains(engine::log::Level::Warning, "no active object named \"nobody\""));
}

TEST(InputEvents, KeysAndPointersBelongToOneFrame) {
  engine::input::Reset();
  // Zeroed, so `repeat` is 0 and the first two key events count as new presses. The same event is
  // reused for all three keys.
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = SDLK_a;
  EXPECT_TRUE(engine::input::HandleEvent(e));
  e.key.keysym.sym = SDLK_AC_BACK;
  engine::input::HandleEvent(e);
  e.key.keysym.sym = SDLK_d;
  // This is the only event for D, so KeyDown(Key::D) must stay false once the frame opens.
  e.key.repeat = 1;  // a held key repeating is no new press
  engine::input::HandleEvent(e);

  SDL_Event finger{};
  finger.type = SDL_FINGERDOWN;
  finger.tfinger.touchId = 1;
  finger.tfinger.fingerId = 4;
  finger.tfinger.x = 0.25f;
  finger.tfinger.y = 0.5f;
  EXPECT_TRUE(engine::input::HandleEvent(finger));
  // The mouse event SDL makes from that touch is dropped: the finger counts once.
  SDL_Event synthetic{};
  synthetic.type = SDL_MOUSEBUTTONDOWN;
  synthetic.button.which = SDL_TOUCH_MOUSEID;
  synthetic.button.button = SDL_BUTTON_LEFT;
  // False tells the caller that the event was not used, unlike the true returned for the real
  // finger and mouse presses.
  EXPECT_FALSE(engine::input::HandleEvent(synthetic));
  SDL_Event mouse{};
  mouse.type = SDL_MOUSEBUTTONDOWN;
  mouse.button.button = SDL_BUTTON_LEFT;
  mouse.button.x = 30;
  mouse.button.y = 40;
  EXPECT_TRUE(engine::input::HandleEvent(mouse));

  // Nothing is seen before the frame opens.
  EXPECT_FALSE(engine::input::KeyDown(Key::A));
  // Opening the frame makes the events gathered so far visible, all at once.
  engine::input::BeginFrame(0);
  EXPECT_TRUE(engine::input::KeyDown(Key::A));
  EXPECT_TRUE(engine::input::KeyDown(Key::Back));
  EXPECT_FALSE(engine::input::KeyDown(Key::D));
  EXPECT_FALSE(engine::input::KeyDown(Key::Escape));
  // Finger and mouse, in the order they arrived. A third press would mean that the synthetic event
  // had been counted too.
  ASSERT_EQ(engine::input::PressCount(), 2);
  const auto events = engine::input::PointerEvents();
  EXPECT_EQ(events[0].pointerId, 4);
  // SDL gives finger positions as fractions of the window, so they are scaled by the screen size.
  // Mouse positions are already pixels and pass through unchanged.
  EXPECT_EQ(events[0].position, (engine::Vec2{0.25f * engine::screen::Width(), 0.5f * engine::screen::Height()}));
  EXPECT_EQ(events[1].pointerId, engine::input::kMousePointer);
  EXPECT_EQ(events[1].position, (engine::Vec2{30, 40}));
  // The next frame starts empty.
  engine::input::BeginFrame(1);
  EXPECT_FALSE(engine::input::KeyDown(Key::A));
  EXPECT_EQ(engine::input::PressCount(), 0);
}

TEST(InputEvents, FocusLossIsReportedOnceToListeners) {
  engine::input::Reset();
  std::vector<bool> heard;
  const int id = engine::input::AddFocusListener([&](bool focused) { heard.push_back(focused); });
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  engine::input::HandleEvent(e);
  engine::input::HandleEvent(e);  // a repeat changes nothing
  engine::input::BeginFrame(0);
  EXPECT_FALSE(engine::input::HasFocus());
  // FocusLost marks the change and holds for one frame, while HasFocus gives the lasting state. At
  // frame 1 focus is still away, but FocusLost is false again.
  EXPECT_TRUE(engine::input::FocusLost());
  engine::input::BeginFrame(1);
  EXPECT_FALSE(engine::input::FocusLost());
  e.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
  engine::input::HandleEvent(e);
  engine::input::BeginFrame(2);
  EXPECT_TRUE(engine::input::HasFocus());
  // Three window events, two calls: the repeated loss was not passed on.
  EXPECT_EQ(heard, (std::vector<bool>{false, true}));
  // The listener holds a reference to the local `heard`, so it has to be removed before the test
  // returns. The focus loss injected next shows that a removed listener is no longer called: the
  // count stays at 2.
  engine::input::RemoveFocusListener(id);
  engine::input::InjectFocus(false);
  engine::input::BeginFrame(3);
  EXPECT_EQ(heard.size(), 2u);
  engine::input::Reset();
}

}  // namespace
