#include "core/boxer/boxer_animation.h"

#include "core/be_play_idle.h"
#include "core/be_reset_int_0.h"
#include "engine/anim/animation_clip.h"
#include "core/boxer/boxer_rig.h"

namespace core {
namespace {

using engine::AnimationClip;
using engine::Vec3;

// The guard pose of the rig file, the start and end of every clip.
constexpr float kBodyY = 0.7618f;
constexpr float kRightArm = 116, kLeftArm = 80;
constexpr Vec3 kRightShoulder{0.1f, 0.55f, 0}, kLeftShoulder{-0.14f, 0.57f, 0};

std::shared_ptr<AnimationClip> Idle() {
  auto clip = std::make_shared<AnimationClip>("Idle", /*loop=*/true);
  // A light bounce on the toes and the fists bobbing in guard.
  clip->KeyPosition(JointPath("body"), {{0, {0, kBodyY, 0}}, {0.4f, {0, kBodyY - 0.035f, 0}}, {0.8f, {0, kBodyY, 0}}});
  clip->KeyRotation(JointPath("rightArm"), {{0, kRightArm}, {0.4f, kRightArm - 6}, {0.8f, kRightArm}});
  clip->KeyRotation(JointPath("leftArm"), {{0, kLeftArm}, {0.4f, kLeftArm + 5}, {0.8f, kLeftArm}});
  clip->KeyRotation(JointPath("head"), {{0, 0}, {0.4f, -2}, {0.8f, 0}});
  // Every joint another clip turns or moves is keyed here too, so coming
  // back to idle (after a fall, say) puts the whole body in guard again.
  clip->KeyRotation(JointPath("body"), {{0, 0}});
  clip->KeyPosition(JointPath("rightArm"), {{0, kRightShoulder}});
  clip->KeyPosition(JointPath("leftArm"), {{0, kLeftShoulder}});
  clip->KeyRotation(JointPath("leftLeg"), {{0, -13}});
  clip->KeyRotation(JointPath("rightLeg"), {{0, 11}});
  clip->KeyRotation(JointPath("leftLeg2"), {{0, 9}});
  clip->KeyRotation(JointPath("rightLeg2"), {{0, -9}});
  return clip;
}

// A straight punch of the near arm at shoulder height: the arm swings level
// and reaches forward, the body leans in.
std::shared_ptr<AnimationClip> Straight() {
  auto clip = std::make_shared<AnimationClip>("Strike1");
  const float t = kStrikeSeconds;
  clip->KeyRotation(JointPath("rightArm"), {{0, kRightArm}, {t * 0.3f, 88}, {t * 0.6f, 90}, {t, kRightArm}});
  clip->KeyPosition(JointPath("rightArm"),
                    {{0, kRightShoulder}, {t * 0.3f, kRightShoulder + Vec3{0.34f, -0.05f, 0}}, {t, kRightShoulder}});
  clip->KeyRotation(JointPath("body"), {{0, 0}, {t * 0.3f, -9}, {t, 0}});
  clip->KeyRotation(JointPath("leftArm"), {{0, kLeftArm}, {t * 0.3f, kLeftArm - 12}, {t, kLeftArm}});
  return clip;
}

// A rising hook of the far arm, a slot higher: the fist travels up and in.
std::shared_ptr<AnimationClip> Hook() {
  auto clip = std::make_shared<AnimationClip>("Strike2");
  const float t = kStrikeSeconds;
  clip->KeyRotation(JointPath("leftArm"), {{0, kLeftArm}, {t * 0.35f, 128}, {t * 0.6f, 124}, {t, kLeftArm}});
  clip->KeyPosition(JointPath("leftArm"),
                    {{0, kLeftShoulder}, {t * 0.35f, kLeftShoulder + Vec3{0.42f, 0.12f, 0}}, {t, kLeftShoulder}});
  clip->KeyRotation(JointPath("body"), {{0, 0}, {t * 0.35f, -14}, {t, 0}});
  clip->KeyPosition(JointPath("body"), {{0, {0, kBodyY, 0}}, {t * 0.35f, {0.06f, kBodyY + 0.06f, 0}}, {t, {0, kBodyY, 0}}});
  clip->KeyRotation(JointPath("rightArm"), {{0, kRightArm}, {t * 0.35f, kRightArm + 10}, {t, kRightArm}});
  return clip;
}

// Knocked flat on his back.
std::shared_ptr<AnimationClip> FallBack() {
  auto clip = std::make_shared<AnimationClip>("Dead1");
  clip->KeyRotation(JointPath("body"), {{0, 0}, {0.12f, 25}, {0.45f, 82}});
  clip->KeyPosition(JointPath("body"), {{0, {0, kBodyY, 0}}, {0.45f, {-0.55f, 0.28f, 0}}});
  clip->KeyRotation(JointPath("rightArm"), {{0, kRightArm}, {0.45f, 160}});
  clip->KeyRotation(JointPath("leftArm"), {{0, kLeftArm}, {0.45f, 150}});
  clip->KeyRotation(JointPath("head"), {{0, 0}, {0.45f, 12}});
  clip->KeyRotation(JointPath("leftLeg"), {{0, -13}, {0.45f, -70}});
  clip->KeyRotation(JointPath("rightLeg"), {{0, 11}, {0.45f, -50}});
  return clip;
}

// Folds to his knees.
std::shared_ptr<AnimationClip> Crumple() {
  auto clip = std::make_shared<AnimationClip>("Dead2");
  clip->KeyRotation(JointPath("body"), {{0, 0}, {0.15f, -12}, {0.5f, -28}});
  clip->KeyPosition(JointPath("body"), {{0, {0, kBodyY, 0}}, {0.5f, {0.1f, 0.36f, 0}}});
  clip->KeyRotation(JointPath("leftLeg"), {{0, -13}, {0.5f, 60}});
  clip->KeyRotation(JointPath("leftLeg2"), {{0, 9}, {0.5f, -95}});
  clip->KeyRotation(JointPath("rightLeg"), {{0, 11}, {0.5f, 75}});
  clip->KeyRotation(JointPath("rightLeg2"), {{0, -9}, {0.5f, -100}});
  clip->KeyRotation(JointPath("rightArm"), {{0, kRightArm}, {0.5f, 20}});
  clip->KeyRotation(JointPath("leftArm"), {{0, kLeftArm}, {0.5f, 10}});
  clip->KeyRotation(JointPath("head"), {{0, 0}, {0.5f, -25}});
  return clip;
}

}  // namespace

std::shared_ptr<const engine::AnimatorController> BoxerController() {
  static const std::shared_ptr<const engine::AnimatorController> controller = [] {
    using core::BE_Reset_Int_0;
    engine::AnimatorControllerBuilder b("Boxer");
    // "type": the worn hat's bothSide, set by the character look in the menu.
    b.Int("attack").Int("dead").Trigger("reborn").Bool("type");
    // Idle clears the strike number in the boxer and in the animator, so a
    // strike that ended while input was refused is not thrown again.
    b.State("Idle", Idle())
        .Behaviour(std::make_shared<core::BE_Play_Idle>())
        .Behaviour(std::make_shared<BE_Reset_Int_0>(BE_Reset_Int_0::Anim::attack));
    b.State("Strike1", Straight());
    b.State("Strike2", Hook());
    b.State("Dead1", FallBack()).Behaviour(std::make_shared<BE_Reset_Int_0>(BE_Reset_Int_0::Anim::dead));
    b.State("Dead2", Crumple()).Behaviour(std::make_shared<BE_Reset_Int_0>(BE_Reset_Int_0::Anim::dead));
    b.AnyTransition("Dead1").WhenInt("dead", engine::Compare::Equals, 1);
    b.AnyTransition("Dead2").WhenInt("dead", engine::Compare::Equals, 2);
    b.AnyTransition("Strike1").WhenInt("attack", engine::Compare::Equals, 1);
    b.AnyTransition("Strike2").WhenInt("attack", engine::Compare::Equals, 2);
    b.Transition("Strike1", "Idle").AtExitTime(1);
    b.Transition("Strike2", "Idle").AtExitTime(1);
    b.Transition("Dead1", "Idle").WhenTrigger("reborn");
    b.Transition("Dead2", "Idle").WhenTrigger("reborn");
    return b.Build();
  }();
  return controller;
}

}  // namespace core
