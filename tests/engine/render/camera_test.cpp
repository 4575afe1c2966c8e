// The orthographic camera: world-to-screen conversion and which camera is main.
#include <gtest/gtest.h>

#include <ostream>

#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/scene/world.h"

namespace {

// Checks the camera's conversions between world and screen, then the choice of main camera. Each
// conversion case sets the global screen size, builds a world with one camera and compares known
// points: the view's centre, its top edge and its bottom right corner. The main camera test
// instead changes tags and active flags step by step in one world, so each check rests on the
// steps before it.
struct ScreenCase {
  int width, height;
  float size;
  float camX, camY;
};

void PrintTo(const ScreenCase& c, std::ostream* os) {
  *os << c.width << "x" << c.height << " size " << c.size << " at " << c.camX << "," << c.camY;
}

class CameraConversion : public ::testing::TestWithParam<ScreenCase> {
 protected:
  // The screen size outlives a test, so the last case's 300 x 300 would otherwise leak into later
  // tests.
  void TearDown() override { engine::screen::SetSize(720, 1280); }
};

TEST_P(CameraConversion, MapsCentreToScreenCentreAndSizeToTheScreenEdges) {
  const ScreenCase c = GetParam();
  engine::screen::SetSize(c.width, c.height);
  engine::World world;
  auto& object = world.CreateObject("cam");
  object.GetTransform().SetLocalPosition({c.camX, c.camY, -10});
  auto& camera = object.AddComponent<engine::Camera>();
  camera.SetOrthographicSize(c.size);
  const float w = static_cast<float>(c.width), h = static_cast<float>(c.height);

  const engine::Vec3 centre = camera.WorldToScreenPoint({c.camX, c.camY, 0});
  EXPECT_FLOAT_EQ(centre.x, w / 2);
  EXPECT_FLOAT_EQ(centre.y, h / 2);
  // The size is the half height: the top of the view is pixel row 0 (y down).
  const engine::Vec3 top = camera.WorldToScreenPoint({c.camX, c.camY + c.size, 0});
  EXPECT_NEAR(top.y, 0, 1e-3);
  const engine::Vec3 bottomRight =
      camera.WorldToScreenPoint({c.camX + camera.HalfExtents().x, c.camY - c.size, 3});
  EXPECT_NEAR(bottomRight.x, w, 1e-2);
  EXPECT_NEAR(bottomRight.y, h, 1e-2);
  // Depth passes through unchanged: 3 comes back although the camera stands at z -10.
  EXPECT_FLOAT_EQ(bottomRight.z, 3);
  // For 1280 rows and size 5 this is 1280 / 10 = 128 pixels per unit.
  EXPECT_FLOAT_EQ(camera.PixelsPerUnit(), h / (2 * c.size));
  // Screen to world is the inverse.
  const engine::Vec3 back = camera.ScreenToWorldPoint({w * 0.25f, h * 0.8f, 0});
  const engine::Vec3 again = camera.WorldToScreenPoint(back);
  EXPECT_NEAR(again.x, w * 0.25f, 1e-2);
  EXPECT_NEAR(again.y, h * 0.8f, 1e-2);
  EXPECT_EQ(engine::Camera::PixelWidth(), c.width);
  EXPECT_EQ(engine::Camera::PixelHeight(), c.height);
}

// The second and third cases share a scale, 1920 / 10 = 2340 / 12.1875 = 192, with different
// aspect ratios.
INSTANTIATE_TEST_SUITE_P(Screens, CameraConversion,
                         ::testing::Values(ScreenCase{720, 1280, 5, 0, 0}, ScreenCase{1080, 1920, 5, 2.5f, -7},
                                           ScreenCase{1080, 2340, 6.09375f, -1, 30}, ScreenCase{300, 300, 1, 0.5f, 0.5f}));

TEST(CameraMain, PrefersTheTaggedCameraThenTheFirstActiveOne) {
  engine::World world;
  EXPECT_EQ(engine::Camera::Main(), nullptr);
  auto& first = world.CreateObject("first").AddComponent<engine::Camera>();
  auto& tagged = world.CreateObject("tagged");
  auto& main = tagged.AddComponent<engine::Camera>();
  EXPECT_EQ(engine::Camera::Main(), &first);
  tagged.SetTag("MainCamera");
  EXPECT_EQ(engine::Camera::Main(), &main);
  // An inactive object's tag no longer counts, so the choice returns to the untagged camera.
  tagged.SetActive(false);
  EXPECT_EQ(engine::Camera::Main(), &first);
  first.Object().SetActive(false);
  EXPECT_EQ(engine::Camera::Main(), nullptr);
}

}  // namespace
