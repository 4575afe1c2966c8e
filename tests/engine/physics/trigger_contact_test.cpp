// Trigger contacts: a collider moved onto another begins one contact, seen by
// both objects with the other's tag, at the next physics step; staying
// overlapped begins nothing more; leaving and coming back, or being
// deactivated and reactivated, begins again.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/physics/collider_2d.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/scene/world.h"

namespace {

// Checks when contacts begin by placing colliders, running whole frames and reading what was
// heard. Each test gets a fresh world with a physics system; it moves objects through their
// transforms, and the contacts found in a frame come back through the spy's callback as strings. A
// move shows up in the records only once a frame has run, so each check follows at least one.
// Records pile up over a test and are not cleared, so the later counts are running totals.
constexpr float kStep = 1.0f / 60;

// Records every contact its object hears of as "name:tag".
class Spy : public engine::Component {
 public:
  std::vector<std::string> seen;
  // Optional reaction, run after the contact is recorded, so the record stands even if the
  // reaction switches the other object off.
  std::function<void(engine::Collider2D&)> then;

 protected:
  void TriggerBegin(engine::Collider2D& other) override {
    seen.push_back(other.Object().Name() + ":" + other.Object().Tag());
    if (then) then(other);
  }
};

enum class Kind { TriggerBox, SolidBox, TriggerCircle, SolidCircle };

// Every shape is one unit wide and centred on its object, so along x two of them overlap when
// their centres are less than 1 apart. The distances in the tests rest on this.
void AddCollider(engine::GameObject& o, Kind kind) {
  switch (kind) {
    case Kind::TriggerBox: o.AddComponent<engine::BoxCollider2D>(engine::Vec2{1, 1}, engine::Vec2{}, true); break;
    case Kind::SolidBox: o.AddComponent<engine::BoxCollider2D>(engine::Vec2{1, 1}); break;
    case Kind::TriggerCircle: o.AddComponent<engine::CircleCollider2D>(0.5f, engine::Vec2{}, true); break;
    case Kind::SolidCircle: o.AddComponent<engine::CircleCollider2D>(0.5f); break;
  }
}

class TriggerContactTest : public ::testing::Test {
 protected:
  TriggerContactTest() { world.AddSystem<engine::PhysicsSystem>(); }

  // An object with a collider and a spy, tagged, at `x`.
  Spy& Make(const char* name, const char* tag, Kind kind, float x) {
    // The position is set before any frame runs, so physics first meets the object at `x` and not
    // at the origin.
    auto& o = world.CreateObject(name);
    o.SetTag(tag);
    o.GetTransform().SetPosition({x, 0, 0});
    AddCollider(o, kind);
    return o.AddComponent<Spy>();
  }
  void Frames(int n, float dt = kStep) {
    for (int i = 0; i < n; ++i) world.RunFrame(dt);
  }
  // Sets y and z to 0 as well, so it undoes any height given to the object earlier.
  static void MoveTo(Spy& s, float x) { s.GetTransform().SetPosition({x, 0, 0}); }

  engine::World world;
};

struct PairCase {
  const char* label;
  Kind boxer, weapon;
  // GoogleTest finds this by argument lookup and prints the label in failures instead of the raw
  // bytes of the struct.
  friend void PrintTo(const PairCase& c, std::ostream* os) { *os << c.label; }
};

// The fixture already derives from ::testing::Test, so only the parameter interface is added here;
// TestWithParam would bring in a second Test base.
class TriggerPairTest : public TriggerContactTest, public ::testing::WithParamInterface<PairCase> {};

TEST_P(TriggerPairTest, MovedColliderBeginsOnceAndAgainOnlyAfterLeaving) {
  Spy& boxer = Make("boxer", "Player", GetParam().boxer, -3);
  Spy& weapon = Make("weapon", "Weapon", GetParam().weapon, 0.6f);
  Frames(3);
  EXPECT_TRUE(boxer.seen.empty());

  MoveTo(boxer, 0);  // a tap puts the boxer on the weapon
  Frames(1);
  EXPECT_EQ(boxer.seen, std::vector<std::string>{"weapon:Weapon"});
  EXPECT_EQ(weapon.seen, std::vector<std::string>{"boxer:Player"});

  Frames(20);
  MoveTo(boxer, 0.2f);  // moves but stays on it
  Frames(5);
  EXPECT_EQ(boxer.seen.size(), 1u);
  EXPECT_EQ(weapon.seen.size(), 1u);

  MoveTo(boxer, 3);
  Frames(2);
  MoveTo(boxer, 0);
  Frames(1);
  EXPECT_EQ(boxer.seen.size(), 2u);
  EXPECT_EQ(weapon.seen.size(), 2u);
}

// The labels become part of the test names, so they must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Shapes, TriggerPairTest,
                         ::testing::Values(PairCase{"TriggerBoxOnTriggerBox", Kind::TriggerBox, Kind::TriggerBox},
                                           PairCase{"TriggerBoxOnSolidBox", Kind::TriggerBox, Kind::SolidBox},
                                           PairCase{"SolidBoxOnTriggerCircle", Kind::SolidBox, Kind::TriggerCircle},
                                           PairCase{"TriggerCircleOnSolidCircle", Kind::TriggerCircle,
                                                    Kind::SolidCircle}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(TriggerContactTest, SolidWeaponRidingDownOntoTheStandingBoxerBegins) {
  Spy& boxer = Make("boxer", "Player", Kind::TriggerBox, 0);
  Spy& weapon = Make("weapon", "Weapon", Kind::SolidBox, 0.5f);
  // Make put the weapon at height 0, on the boxer; it is lifted before the first frame so that no
  // contact begins early.
  weapon.GetTransform().SetPosition({0.5f, 3, 0});
  Frames(60);  // the boxer has stood still long enough to fall asleep, were it allowed to
  // Seven stops, from 3 down to 0 in halves; the bound just below zero keeps the stop at 0. The
  // boxes overlap for certain from 0.5 down, and the later stops must not begin a second contact.
  for (float y = 3; y > -0.01f; y -= 0.5f) {
    weapon.GetTransform().SetPosition({0.5f, y, 0});  // the column drops one piece
    Frames(1);
  }
  EXPECT_EQ(boxer.seen, std::vector<std::string>{"weapon:Weapon"});
  EXPECT_EQ(weapon.seen, std::vector<std::string>{"boxer:Player"});
}

// The boxes end 0.2 apart, well overlapped, yet neither is a trigger, and a contact is reported
// only if at least one is.
TEST_F(TriggerContactTest, TwoSolidCollidersReportNothing) {
  Spy& a = Make("a", "Player", Kind::SolidBox, -3);
  Spy& b = Make("b", "Weapon", Kind::SolidBox, 0);
  MoveTo(a, 0.2f);
  Frames(3);
  EXPECT_TRUE(a.seen.empty());
  EXPECT_TRUE(b.seen.empty());
}

TEST_F(TriggerContactTest, ContactIsFoundByAStepOfZeroSeconds) {
  Spy& boxer = Make("boxer", "Player", Kind::TriggerBox, -3);
  Make("coin", "Coin", Kind::TriggerCircle, 0);
  Frames(1);
  MoveTo(boxer, 0);
  // The boxer was moved since the last frame, so the overlap must be found from the new position
  // alone, with no time passing.
  Frames(1, 0.0f);
  EXPECT_EQ(boxer.seen, std::vector<std::string>{"coin:Coin"});
}

TEST_F(TriggerContactTest, ObjectsPlacedOverlappingBeginOnTheirFirstStep) {
  Spy& boxer = Make("boxer", "Player", Kind::TriggerBox, 0);
  Make("weapon", "Weapon", Kind::SolidBox, 0.5f);
  Frames(1);
  EXPECT_EQ(boxer.seen.size(), 1u);
  Frames(60);  // a second overlapped: bodies that would sleep must not forget the contact
  EXPECT_EQ(boxer.seen.size(), 1u);
}

TEST_F(TriggerContactTest, DeactivatedColliderTouchesNothingAndBeginsAgainWhenBack) {
  Spy& boxer = Make("boxer", "Player", Kind::TriggerBox, 0);
  Spy& weapon = Make("weapon", "Weapon", Kind::TriggerBox, 0.5f);
  Frames(1);
  ASSERT_EQ(boxer.seen.size(), 1u);

  weapon.Object().SetActive(false);  // parked by the column
  Frames(2);
  EXPECT_EQ(boxer.seen.size(), 1u);
  // The weapon kept its place at 0.5, so its return is an overlap without any move, and it counts
  // as a new beginning for both sides.
  weapon.Object().SetActive(true);  // back on the column where the boxer stands
  Frames(1);
  EXPECT_EQ(boxer.seen.size(), 2u);
  EXPECT_EQ(weapon.seen.size(), 2u);
}

TEST_F(TriggerContactTest, DisabledColliderLeavesAndAParentsDeactivationCounts) {
  Spy& boxer = Make("boxer", "Player", Kind::TriggerBox, 0);
  auto& column = world.CreateObject("column");
  auto& weapon = world.CreateObject("weapon", &column.GetTransform());
  weapon.SetTag("Weapon");
  auto& collider = weapon.AddComponent<engine::BoxCollider2D>(engine::Vec2{1, 1}, engine::Vec2{}, true);
  // This is a world position: with the column at 0 the weapon sits 5 to its right, so moving the
  // column to -5 brings it to 0.
  weapon.GetTransform().SetPosition({5, 0, 0});
  Frames(1);
  column.GetTransform().SetPosition({-5, 0, 0});  // the parent moves the weapon onto the boxer
  Frames(1);
  ASSERT_EQ(boxer.seen, std::vector<std::string>{"weapon:Weapon"});

  // A frame runs with the collider off before it comes back, so physics sees it leave. The column
  // below is switched off and on the same way, and each return adds one to the total.
  collider.SetEnabled(false);
  Frames(1);
  collider.SetEnabled(true);
  Frames(1);
  EXPECT_EQ(boxer.seen.size(), 2u);

  column.SetActive(false);
  Frames(1);
  column.SetActive(true);
  Frames(1);
  EXPECT_EQ(boxer.seen.size(), 3u);
}

TEST_F(TriggerContactTest, MirroredScaleMirrorsTheOffset) {
  auto& boxer = world.CreateObject("boxer");
  // The offset puts the box at 1 to 2, while the weapon covers -2 to -1. Scale -1 flips the box
  // onto the weapon; scale -1.2 stretches it to -2.4 to -1.2, which still overlaps.
  boxer.AddComponent<engine::BoxCollider2D>(engine::Vec2{1, 1}, engine::Vec2{1.5f, 0}, true);
  Spy& spy = boxer.AddComponent<Spy>();
  Make("left weapon", "Weapon", Kind::SolidBox, -1.5f);
  Frames(2);
  EXPECT_TRUE(spy.seen.empty());
  boxer.GetTransform().SetLocalScale({-1, 1, 1});  // faces left: the fist side is now on the left
  Frames(1);
  EXPECT_EQ(spy.seen, std::vector<std::string>{"left weapon:Weapon"});
  boxer.GetTransform().SetLocalScale({-1.2f, 1, 1});  // grows in place: the contact goes on
  Frames(2);
  EXPECT_EQ(spy.seen.size(), 1u);
}

// Three triggers share the origin, two on the boxer and one on its child, so any pair that physics
// failed to leave out would show up in the spy.
TEST_F(TriggerContactTest, AnObjectNeverTouchesItselfOrItsChildren) {
  auto& boxer = world.CreateObject("boxer");
  boxer.AddComponent<engine::BoxCollider2D>(engine::Vec2{1, 1}, engine::Vec2{}, true);
  boxer.AddComponent<engine::CircleCollider2D>(0.5f, engine::Vec2{}, true);
  Spy& spy = boxer.AddComponent<Spy>();
  auto& fist = world.CreateObject("fist", &boxer.GetTransform());
  fist.AddComponent<engine::BoxCollider2D>(engine::Vec2{1, 1}, engine::Vec2{}, true);
  Frames(3);
  EXPECT_TRUE(spy.seen.empty());
}

TEST_F(TriggerContactTest, HandlerMayDeactivateTheOtherObject) {
  Spy& boxer = Make("boxer", "Player", Kind::TriggerBox, -3);
  Spy& coin = Make("coin", "Coin", Kind::TriggerCircle, 0);
  // Switches the coin off from inside the contact callback, while the frame that found the contact
  // is still running.
  boxer.then = [](engine::Collider2D& other) {
    if (other.Object().CompareTag("Coin")) other.Object().SetActive(false);  // collected
  };
  coin.then = [](engine::Collider2D& other) {
    if (other.Object().CompareTag("Coin")) other.Object().SetActive(false);
  };
  Frames(1);
  MoveTo(boxer, 0);
  Frames(1);
  EXPECT_EQ(boxer.seen.size(), 1u);
  EXPECT_FALSE(coin.Object().ActiveSelf());
  coin.Object().SetActive(true);  // back from the pool, elsewhere
  // Moved before the next frame, so no step sees the active coin at its old place on the boxer.
  MoveTo(coin, 4);
  Frames(2);
  EXPECT_EQ(boxer.seen.size(), 1u);
}

TEST_F(TriggerContactTest, DestroyedColliderIsForgotten) {
  Spy& boxer = Make("boxer", "Player", Kind::TriggerBox, 0);
  Spy& weapon = Make("weapon", "Weapon", Kind::TriggerBox, 3);
  Frames(1);
  // The `weapon` reference dangles once the object is gone, so nothing below may use it.
  world.Destroy(weapon.Object());
  Frames(1);  // gone at the end of this frame
  MoveTo(boxer, 3);
  Frames(3);
  EXPECT_TRUE(boxer.seen.empty());
}

TEST_F(TriggerContactTest, ClonedCollidersTouchLikeTheirOriginal) {
  Spy& boxer = Make("boxer", "Player", Kind::TriggerBox, 0);
  auto& weapon = world.CreateObject("weapon");
  weapon.SetTag("Weapon");
  weapon.GetTransform().SetPosition({4, 0, 0});
  weapon.AddComponent<engine::CircleCollider2D>(0.4f, engine::Vec2{0.1f, 0}, true);
  // Lets physics take in the original first, so the clone is made from an object already in use.
  Frames(1);
  auto& copy = world.Clone(weapon);  // a pool's spare
  // With its offset the copy's circle covers 0 to 0.8 and meets the boxer's box. The original
  // stays near 4, so the one record can only come from the copy.
  copy.GetTransform().SetPosition({0.3f, 0, 0});
  auto* collider = copy.GetComponent<engine::CircleCollider2D>();
  ASSERT_NE(collider, nullptr);
  EXPECT_FLOAT_EQ(collider->radius, 0.4f);
  EXPECT_TRUE(collider->isTrigger);
  Frames(1);
  EXPECT_EQ(boxer.seen, std::vector<std::string>{"weapon:Weapon"});
}

TEST_F(TriggerContactTest, KinematicBodyCarriesItsTriggerOntoAnother) {
  auto& piece = world.CreateObject("piece");
  piece.SetTag("Weapon");
  piece.GetTransform().SetPosition({-3, 0, 0});
  auto& body = piece.AddComponent<engine::Rigidbody2D>();
  body.bodyType = engine::BodyType::Kinematic;
  body.SetVelocity({6, 0});
  piece.AddComponent<engine::BoxCollider2D>(engine::Vec2{1, 1}, engine::Vec2{}, true);
  Spy& boxer = Make("boxer", "Player", Kind::TriggerBox, 0);
  Frames(15);  // 0.25 s: 1.5 units, not there yet
  EXPECT_TRUE(boxer.seen.empty());
  // 45 frames in all carry the piece 4.5 units, from -3 to 1.5. It meets the boxer near -1 and is
  // past it by 1, so the whole crossing must give a single record.
  Frames(30);
  EXPECT_EQ(boxer.seen, std::vector<std::string>{"piece:Weapon"});
}

}  // namespace
