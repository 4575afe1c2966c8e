// Rasters kept on disk: a stored raster reads back equal; its key (picture,
// size, variant, tint) decides which file; damaged, cut-short and stale files
// are removed and never trusted; the folder keeps within its budget; a warm
// cache rasterises nothing.
#include "engine/render/raster_store.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <condition_variable>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

#include "engine/render/raster_cache.h"
#include "engine/render/render_fixture.h"
#include "engine/platform/log.h"

namespace {

namespace fs = std::filesystem;
using engine::Color;
using engine::Raster;
using engine::RasterKey;
using engine::RasterStore;
using render_test::AssetFolder;
using render_test::SolidSvg;

class RasterStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = assets_.Root() / "store";
    sprite_ = assets_.Add("store/square", SolidSvg(100, 100, "#3366ff"));
  }
  // A raster with some of every kind of run: clear, solid, varied.
  static Raster Sample(int w, int h, unsigned seed) {
    std::mt19937 rng(seed);
    std::vector<std::uint32_t> px(static_cast<std::size_t>(w) * h);
    for (std::size_t i = 0; i < px.size(); ++i) {
      if (i % 97 < 30) px[i] = 0;
      else if (i % 97 < 60) px[i] = 0xff336699u;
      else {
        const std::uint32_t a = rng() & 0xff;
        px[i] = (a << 24) | ((rng() % (a + 1)) << 16) | ((rng() % (a + 1)) << 8) | (rng() % (a + 1));
      }
    }
    return Raster(w, h, std::move(px));
  }
  RasterKey Key(int w, int h, std::uint32_t tint = 0xffffff, bool silhouette = false) const {
    return {sprite_, w, h, silhouette, tint};
  }

  AssetFolder assets_;
  fs::path dir_;
  const engine::Sprite* sprite_ = nullptr;
};

TEST_F(RasterStoreTest, EncodingIsLosslessAndRejectsInconsistentData) {
  for (unsigned seed = 1; seed <= 5; ++seed) {
    const Raster r = Sample(37 + static_cast<int>(seed), 23, seed);
    std::vector<std::uint8_t> bytes;
    RasterStore::Encode(r, bytes);
    std::vector<std::uint32_t> back;
    ASSERT_TRUE(RasterStore::Decode(bytes.data(), bytes.size(), r.Width(), r.Height(), back)) << seed;
    EXPECT_EQ(back, r.Pixels()) << seed;
    // One pixel short, or one too many.
    EXPECT_FALSE(RasterStore::Decode(bytes.data(), bytes.size(), r.Width(), r.Height() + 1, back));
    EXPECT_FALSE(RasterStore::Decode(bytes.data(), bytes.size(), r.Width(), r.Height() - 1, back));
    EXPECT_FALSE(RasterStore::Decode(bytes.data(), bytes.size() - 1, r.Width(), r.Height(), back));
  }
  // A colour above its alpha is no premultiplied pixel, alone or in a run.
  const struct {
    const char* name;
    std::vector<std::uint8_t> bytes;
  } bad[] = {
      {"a literal", {1, 0, 0, 0, 0xff, 0x80, 0x10, 0x10, 0x40}},
      {"a run", {0x81, 0x10, 0x10, 0x90, 0x40}},
      {"light in a clear pixel", {1, 0, 0, 0, 0, 0x01, 0, 0, 0}},
  };
  for (const auto& c : bad) {
    std::vector<std::uint32_t> back;
    EXPECT_FALSE(RasterStore::Decode(c.bytes.data(), c.bytes.size(), 2, 1, back)) << c.name;
  }
  const std::vector<std::uint8_t> fine{1, 0x10, 0x20, 0x30, 0x40, 0, 0, 0, 0xff};
  std::vector<std::uint32_t> back;
  ASSERT_TRUE(RasterStore::Decode(fine.data(), fine.size(), 2, 1, back));
  EXPECT_EQ(back, (std::vector<std::uint32_t>{0x40302010u, 0xff000000u}));
  // Flat art packs small: a solid raster takes a few bytes per 128 pixels.
  const Raster solid(256, 256, std::vector<std::uint32_t>(65536, 0xff204080u));
  std::vector<std::uint8_t> bytes;
  RasterStore::Encode(solid, bytes);
  EXPECT_LT(bytes.size(), 65536u / 128 * 5 + 16);
}

TEST_F(RasterStoreTest, AStoredRasterReadsBackUnderItsOwnKeyOnly) {
  const Raster r = Sample(40, 30, 7);
  {
    RasterStore store(dir_, 1 << 20);
    store.Save(Key(40, 30), r);
    store.Flush();
    Raster back;
    ASSERT_TRUE(store.Load(Key(40, 30), back));
    EXPECT_EQ(back.Pixels(), r.Pixels());
    EXPECT_EQ(back.Width(), 40);
    // Another size (beyond the few percent a near one may be off), tint or
    // variant is another file.
    EXPECT_FALSE(store.Load(Key(40, 33), back));
    EXPECT_FALSE(store.Load(Key(40, 30, 0xff0000), back));
    EXPECT_FALSE(store.Load(Key(40, 30, 0xffffff, true), back));
  }
  // And survives the store (a second start).
  RasterStore again(dir_, 1 << 20, /*background=*/false);
  Raster back;
  ASSERT_TRUE(again.Load(Key(40, 30), back));
  EXPECT_EQ(back.Pixels(), r.Pixels());
}

// Memory handed to a read is used when it holds the raster with at most a
// quarter to spare (a raster of about the size just dropped); whatever it
// held is written over.
TEST_F(RasterStoreTest, ARasterIsReadIntoMemoryGivenForItWhenItFits) {
  const Raster r = Sample(40, 30, 11);
  RasterStore store(dir_, 1 << 20, /*background=*/false);
  store.Save(Key(40, 30), r);
  struct Case {
    const char* what;
    std::size_t size, capacity;
    bool taken;
  };
  const Case cases[] = {
      {"the same size", 1200, 1200, true},
      {"a quarter more", 1500, 1500, true},
      {"larger, in use up to less", 300, 1400, true},
      {"more than a quarter more", 1501, 1501, false},
      {"a pixel too few", 1199, 1199, false},
      {"none", 0, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::uint32_t> memory;
    memory.reserve(c.capacity);
    memory.assign(c.size, 0xdeadbeefu);
    const std::uint32_t* at = memory.data();
    Raster back;
    ASSERT_TRUE(store.Load(Key(40, 30), back, nullptr, &memory));
    EXPECT_EQ(back.Pixels(), r.Pixels());
    if (c.taken) {
      EXPECT_EQ(back.Pixels().data(), at);
      EXPECT_EQ(memory.capacity(), 0u);
    } else if (c.capacity > 0) {
      EXPECT_NE(back.Pixels().data(), at);
      EXPECT_EQ(memory.data(), at) << "left to its owner";
      EXPECT_EQ(memory.size(), c.size);
    }
  }
}

TEST_F(RasterStoreTest, DamagedCutShortAndStaleFilesAreRemovedNotTrusted) {
  const Raster r = Sample(40, 30, 9);
  RasterStore store(dir_, 1 << 20, /*background=*/false);
  struct Case {
    const char* name;
    void (*harm)(const fs::path&);
  } cases[] = {
      {"a flipped pixel byte", [](const fs::path& f) {
         std::fstream io(f, std::ios::in | std::ios::out | std::ios::binary);
         io.seekp(-3, std::ios::end);
         io.put('\x5a');
       }},
      {"cut short", [](const fs::path& f) { fs::resize_file(f, fs::file_size(f) - 10); }},
      {"cut to its header", [](const fs::path& f) { fs::resize_file(f, 20); }},
      {"another layout version", [](const fs::path& f) {
         std::fstream io(f, std::ios::in | std::ios::out | std::ios::binary);
         io.seekp(8);
         io.put('\x07');
       }},
      {"empty", [](const fs::path& f) { std::ofstream(f, std::ios::trunc); }},
  };
  for (const Case& c : cases) {
    store.Save(Key(40, 30), r);
    const fs::path file = store.FileOf(Key(40, 30));
    ASSERT_TRUE(fs::exists(file)) << c.name;
    c.harm(file);
    engine::log::Capture log;
    Raster back;
    EXPECT_FALSE(store.Load(Key(40, 30), back)) << c.name;
    EXPECT_FALSE(fs::exists(file)) << c.name << ": the bad file stays";
    EXPECT_TRUE(log.Contains(engine::log::Level::Warning, file.filename().string())) << c.name;
  }
}

TEST_F(RasterStoreTest, AFileHoldingAnotherKeyIsNeverRead) {
  // The file names are hashes; a file that is found under a key's name but
  // was made for another picture (its content changed) or another size is
  // stale: its header gives it away.
  RasterStore store(dir_, 1 << 20, /*background=*/false);
  const auto* red = assets_.Add("store/red", SolidSvg(100, 100, "#ff0000"));
  const auto* blue = assets_.Add("store/blue", SolidSvg(100, 100, "#0000ff"));
  const RasterKey redKey{red, 32, 32, false, 0xffffff}, blueKey{blue, 32, 32, false, 0xffffff};
  const RasterKey bigger{blue, 32, 33, false, 0xffffff};
  EXPECT_NE(store.FileOf(redKey), store.FileOf(blueKey));
  const Raster r(32, 32, std::vector<std::uint32_t>(1024, 0xffff0000u));
  for (const RasterKey* asked : {&blueKey, &bigger}) {
    store.Save(redKey, r);
    fs::copy_file(store.FileOf(redKey), store.FileOf(*asked), fs::copy_options::overwrite_existing);
    engine::log::Capture log;
    Raster back;
    EXPECT_FALSE(store.Load(*asked, back));
    EXPECT_FALSE(fs::exists(store.FileOf(*asked)));
    EXPECT_TRUE(store.Load(redKey, back)) << "the right file still reads";
  }
}

TEST_F(RasterStoreTest, ASizeWithinAFewPercentReadsTheNearestStoredOne) {
  {
    RasterStore store(dir_, 1 << 20, /*background=*/false);
    store.Save(Key(162, 91), Sample(162, 91, 3));
    store.Save(Key(300, 200), Sample(300, 200, 4));
    store.Save(Key(300, 200, 0xff0000), Sample(300, 200, 5));
  }
  // A new start (the folder listed afresh), asking a pixel or a few percent off.
  RasterStore store(dir_, 1 << 20, /*background=*/false);
  const struct {
    int w, h;
    std::uint32_t tint;
    int wantW, wantH;  // 0: nothing stored near enough
    unsigned seed;
  } cases[] = {
      {162, 91, 0xffffff, 162, 91, 3},   // its own size
      {163, 92, 0xffffff, 162, 91, 3},   // the weapon piece a pixel off
      {161, 90, 0xffffff, 162, 91, 3},
      {306, 196, 0xffffff, 300, 200, 4}, // 2 % each way
      {308, 200, 0xffffff, 0, 0, 0},     // too far
      {300, 200, 0x00ff00, 0, 0, 0},     // another tint is another picture
      {303, 201, 0xff0000, 300, 200, 5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    Raster back;
    ASSERT_EQ(store.Load(Key(c.w, c.h, c.tint), back), c.wantW > 0);
    if (c.wantW == 0) continue;
    EXPECT_EQ(back.Width(), c.wantW);
    EXPECT_EQ(back.Height(), c.wantH);
    EXPECT_EQ(back.Pixels(), Sample(c.wantW, c.wantH, c.seed).Pixels());
  }
  // A memory cache on that store keeps the stored size and rasterises nothing.
  engine::RasterCache cache;
  cache.SetStore(&store);
  const auto found = cache.Find(*sprite_, 163, 92, false, Color::White(), false, 1);
  ASSERT_NE(found.raster, nullptr);
  EXPECT_EQ(found.raster->Width(), 162);
  EXPECT_EQ(cache.Find(*sprite_, 163, 92, false, Color::White(), false, 2).raster, found.raster);
  EXPECT_EQ(cache.SvgRasterCount(), 0u);
}

TEST_F(RasterStoreTest, APartOfAPictureIsKeptByItsWholeSizeAndPlace) {
  // The seen part of a picture drawn at 400 x 900: a file of the part's
  // pixels only, read back under exactly the same whole size and place.
  auto part = [&](int wholeW, int wholeH, int x, int y, int w, int h) {
    RasterKey key = Key(wholeW, wholeH);
    key.window = {x, y, w, h};
    return key;
  };
  const Raster seen = Sample(120, 200, 11);
  const Raster whole = Sample(400, 900, 12);
  {
    RasterStore store(dir_, 8 << 20, /*background=*/false);
    store.Save(part(400, 900, 50, 300, 120, 200), seen);
    store.Save(Key(400, 900), whole);
  }
  RasterStore store(dir_, 8 << 20, /*background=*/false);
  const struct {
    const char* name;
    RasterKey key;
    bool found;
  } cases[] = {
      {"the same part", part(400, 900, 50, 300, 120, 200), true},
      {"another place", part(400, 900, 51, 300, 120, 200), false},
      {"another row", part(400, 900, 50, 301, 120, 200), false},
      {"the same place of another whole size", part(401, 900, 50, 300, 120, 200), false},
      {"a part a pixel larger (never a near one)", part(400, 900, 50, 300, 121, 200), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Raster back;
    ASSERT_EQ(store.Load(c.key, back), c.found);
    if (!c.found) continue;
    EXPECT_EQ(back.Width(), 120);
    EXPECT_EQ(back.Height(), 200);
    EXPECT_EQ(back.Pixels(), seen.Pixels());
  }
  // The whole picture is a file of its own, untouched by the part.
  Raster back;
  ASSERT_TRUE(store.Load(Key(400, 900), back));
  EXPECT_EQ(back.Pixels(), whole.Pixels());
  EXPECT_NE(store.FileOf(part(400, 900, 50, 300, 120, 200)), store.FileOf(Key(120, 200)));
}

TEST_F(RasterStoreTest, AWarmStoreRasterisesNothing) {
  RasterStore store(dir_, 1 << 20);
  {
    engine::RasterCache cold;
    cold.SetStore(&store);
    cold.Find(*sprite_, 64, 48, false, Color::White(), false, 1);
    cold.Find(*sprite_, 64, 48, false, Color{1, 0, 0, 1}, true, 1);
    EXPECT_EQ(cold.SvgRasterCount(), 2u);
  }
  store.Flush();
  engine::RasterCache warm;
  warm.SetStore(&store);
  const auto plain = warm.Find(*sprite_, 64, 48, false, Color::White(), false, 1);
  ASSERT_NE(plain.raster, nullptr);
  EXPECT_EQ(plain.raster->Row(1)[1], 0xff3366ffu);
  const auto red = warm.Find(*sprite_, 64, 48, false, Color{1, 0, 0, 1}, true, 1);
  EXPECT_EQ(red.raster->Row(1)[1], 0xff330000u);
  EXPECT_EQ(warm.SvgRasterCount(), 0u);
  EXPECT_EQ(warm.RasterCount(), 2u);
}

TEST_F(RasterStoreTest, TheFolderKeepsWithinItsBudgetDroppingTheOldestFirst) {
  const std::size_t budget = 64 * 1024;
  {
    RasterStore store(dir_, budget, /*background=*/false);
    // Each of these is 12 to 24 KB on disk (noise does not pack), their
    // sizes too far apart to stand in for each other.
    for (int i = 0; i < 12; ++i) store.Save(Key(64, 48 + 4 * i), Sample(64, 48 + 4 * i, 100 + static_cast<unsigned>(i)));
  }
  std::uintmax_t total = 0;
  for (const auto& entry : fs::directory_iterator(dir_)) total += entry.file_size();
  EXPECT_LE(total, budget);
  EXPECT_GT(total, 0u);
  RasterStore store(dir_, budget, false);
  Raster back;
  EXPECT_TRUE(store.Load(Key(64, 48 + 4 * 11), back)) << "the newest stays";
  EXPECT_FALSE(store.Load(Key(64, 48), back)) << "the oldest goes";
}

// The bytes of `key`'s file, and the header its reader expects.
struct Entry {
  std::vector<std::uint8_t> bytes, header;
};
Entry EntryOf(const RasterStore& store, const RasterKey& key) {
  Entry e;
  std::ifstream in(store.FileOf(key), std::ios::binary);
  e.bytes.assign(std::istreambuf_iterator<char>(in), {});
  RasterStore::EntryHeader(key.sprite->ContentHash(), key.sprite->Source().size(), key.width, key.height,
                           key.silhouette, key.tint, e.header);
  return e;
}

TEST_F(RasterStoreTest, ARasterReadsBackWithTheSpansItWasStoredWith) {
  // Opaque, margins on every side, nothing visible, one faint pixel,
  // and large enough to be stored in several bands with different rows.
  auto framed = [](int w, int h, int margin) {
    std::vector<std::uint32_t> px(static_cast<std::size_t>(w) * h, 0);
    for (int y = margin; y < h - margin; ++y)
      for (int x = margin + y % 7; x < w - margin; ++x) px[static_cast<std::size_t>(y) * w + x] = x % 5 ? 0xff102030u : 0x80404040u;
    return Raster(w, h, std::move(px));
  };
  const struct {
    const char* name;
    Raster raster;
    bool severalBands;
  } cases[] = {
      {"opaque", Raster(50, 40, std::vector<std::uint32_t>(2000, 0xff336699u)), false},
      {"framed", framed(60, 45, 6), false},
      {"clear", Raster(20, 10, std::vector<std::uint32_t>(200, 0)), false},
      {"one faint pixel", Raster(3, 2, {0, 0, 0, 0, 0x40102030u, 0}), false},
      {"noise", Sample(70, 33, 11), false},
      {"large", framed(1200, 700, 40), true},
  };
  RasterStore store(dir_, 64 << 20, /*background=*/false);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Raster& r = c.raster;
    ASSERT_FALSE(r.Empty());
    const RasterKey key = Key(r.Width(), r.Height());
    store.Save(key, r);
    const Entry e = EntryOf(store, key);
    for (const int threads : {1, 4}) {
      Raster back;
      ASSERT_TRUE(RasterStore::ReadEntry(e.bytes, e.header, r.Width(), r.Height(), back, threads)) << threads;
      EXPECT_EQ(back.Pixels(), r.Pixels());
      EXPECT_EQ(back.Opaque(), r.Opaque());
      EXPECT_EQ(back.Content(), r.Content());
      ASSERT_EQ(back.Spans().size(), r.Spans().size());
      for (std::size_t y = 0; y < r.Spans().size(); ++y) {
        const engine::RasterRow &a = back.Spans()[y], &b = r.Spans()[y];
        ASSERT_TRUE(a.begin == b.begin && a.end == b.end && a.solidBegin == b.solidBegin && a.solidEnd == b.solidEnd)
            << "row " << y;
      }
    }
    // The band count sits after the header, the opacity and the content.
    const std::uint8_t* table = e.bytes.data() + e.header.size() + 16;
    const std::uint32_t bands = table[20] | table[21] << 8 | table[22] << 16 | static_cast<std::uint32_t>(table[23]) << 24;
    EXPECT_EQ(bands > 1, c.severalBands) << bands;
    Raster loaded;
    ASSERT_TRUE(store.Load(key, loaded));
    EXPECT_EQ(loaded.Content(), r.Content());
  }
}

TEST_F(RasterStoreTest, ABandOrTableThatDoesNotHoldIsNeverRead) {
  std::vector<std::uint32_t> px(1000u * 600u);
  for (std::size_t i = 0; i < px.size(); ++i) px[i] = i % 3 ? 0xff000000u | static_cast<std::uint32_t>(i % 251) : 0;
  const Raster r(1000, 600, std::move(px));
  RasterStore store(dir_, 64 << 20, /*background=*/false);
  const RasterKey key = Key(1000, 600);
  store.Save(key, r);
  const Entry good = EntryOf(store, key);
  const std::size_t tableAt = good.header.size() + 16;
  const std::size_t spansAt = tableAt + 24 + 16 * 3;  // 600 000 pixels: three bands
  // Rewrites the table's checksum, so only the check named is left to fail.
  auto resum = [&](std::vector<std::uint8_t>& b) {
    const std::uint64_t sum = RasterStore::Checksum(b.data() + tableAt, spansAt + 8 * 600 - tableAt);
    for (int i = 0; i < 8; ++i) b[good.header.size() + 8 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(sum >> (8 * i));
  };
  const struct {
    const char* name;
    void (*harm)(std::vector<std::uint8_t>&, std::size_t tableAt, std::size_t spansAt);
    bool resummed;
  } cases[] = {
      {"a pixel of the middle band", [](std::vector<std::uint8_t>& b, std::size_t, std::size_t) { b[b.size() * 6 / 10] ^= 0x40; }, false},
      {"a row's span", [](std::vector<std::uint8_t>& b, std::size_t, std::size_t s) { b[s + 8 * 300] ^= 1; }, false},
      {"a span past its row", [](std::vector<std::uint8_t>& b, std::size_t, std::size_t s) { b[s + 8 * 300 + 3] = 0x40; }, true},
      {"a solid run outside the visible part", [](std::vector<std::uint8_t>& b, std::size_t, std::size_t s) {
         b[s + 8 * 10 + 0] = 10;  // begin 10, solid run from 0
         b[s + 8 * 10 + 1] = 0;
         b[s + 8 * 10 + 4] = 0;
         b[s + 8 * 10 + 5] = 0;
         b[s + 8 * 10 + 6] = 5;
         b[s + 8 * 10 + 7] = 0;
       }, true},
      {"content past the raster", [](std::vector<std::uint8_t>& b, std::size_t t, std::size_t) { b[t + 13] = 0x10; }, true},
      {"no bands", [](std::vector<std::uint8_t>& b, std::size_t t, std::size_t) { b[t + 20] = 0; }, true},
      {"a band's length", [](std::vector<std::uint8_t>& b, std::size_t t, std::size_t) { b[t + 24] += 1; }, true},
      {"an unknown flag", [](std::vector<std::uint8_t>& b, std::size_t t, std::size_t) { b[t] = 2; }, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::uint8_t> bytes = good.bytes;
    c.harm(bytes, tableAt, spansAt);
    if (c.resummed) resum(bytes);
    for (const int threads : {1, 3}) {
      Raster back;
      EXPECT_FALSE(RasterStore::ReadEntry(bytes, good.header, 1000, 600, back, threads)) << threads;
      EXPECT_TRUE(back.Empty());
    }
  }
  // Untouched (and only re-summed), it reads.
  std::vector<std::uint8_t> bytes = good.bytes;
  resum(bytes);
  Raster back;
  ASSERT_TRUE(RasterStore::ReadEntry(bytes, good.header, 1000, 600, back, 3));
  EXPECT_EQ(back.Pixels(), r.Pixels());
}

TEST(RasterSpans, SpansThatDoNotFitTheSizeAreWorkedOutAgain) {
  const std::vector<std::uint32_t> px{0, 0xff000000u, 0xff000000u, 0x80000000u, 0, 0, 0, 0};  // 4 x 2
  const Raster found(4, 2, px);
  using engine::PixelRect;
  using engine::RasterRow;
  const struct {
    const char* name;
    std::vector<RasterRow> spans;
    PixelRect content;
    bool fits;
  } cases[] = {
      {"as found", found.Spans(), found.Content(), true},
      {"one row short", {found.Spans()[0]}, found.Content(), false},
      {"past the row", {{0, 5, 0, 0}, {4, 4, 4, 4}}, {}, false},
      {"end before begin", {{3, 2, 3, 3}, {4, 4, 4, 4}}, {}, false},
      {"solid run past the visible part", {{1, 3, 1, 4}, {4, 4, 4, 4}}, {}, false},
      {"solid run before it", {{1, 4, 0, 2}, {4, 4, 4, 4}}, {}, false},
      {"empty solid run anywhere", {{1, 4, 0, 0}, {4, 4, 4, 4}}, {}, true},
      {"content past the raster", found.Spans(), {0, 0, 5, 1}, false},
      {"content turned over", found.Spans(), {3, 0, 1, 1}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Raster::SpansFit(4, 2, c.spans, c.content), c.fits);
    // Taken as given when they fit; otherwise the raster's own are used.
    const Raster r(4, 2, px, c.spans, c.content, true);
    EXPECT_EQ(r.Content(), c.fits ? c.content : found.Content());
    EXPECT_EQ(r.Opaque(), c.fits);
    EXPECT_EQ(r.Span(0).end, c.fits ? c.spans[0].end : found.Span(0).end);
  }
}

}  // namespace

namespace {

// Pictures asked ahead are made smallest first, whatever order they were
// asked in: the small parts of a hidden panel are ready before the large
// pictures only a later load may pick.
TEST_F(RasterStoreTest, PicturesAskedAheadAreMadeSmallestFirst) {
  RasterStore store(dir_, std::size_t{8} << 20);
  std::mutex mutex;
  std::condition_variable released;
  bool release = false;
  std::vector<int> made;  // widths, in the order made
  auto maker = [&](const RasterKey& key) {
    std::unique_lock lock(mutex);
    made.push_back(key.width);
    // The first is held until the rest were asked for.
    if (made.size() == 1) released.wait(lock, [&] { return release; });
    return Sample(key.width, key.height, 1);
  };
  store.Prepare(Key(10, 10), maker);
  // The worker holds the first one before the rest are asked for.
  for (bool begun = false; !begun; std::this_thread::yield()) {
    std::lock_guard lock(mutex);
    begun = !made.empty();
  }
  for (int width : {400, 30, 200, 20, 300}) store.Prepare(Key(width, 50), maker);
  {
    std::lock_guard lock(mutex);
    release = true;
  }
  released.notify_all();
  store.Flush();
  EXPECT_EQ(made, (std::vector<int>{10, 20, 30, 200, 300, 400}));
}

}  // namespace
