// Rasters kept on disk between runs, so a second start rasterises nothing:
// one file per raster in a folder of its own (under the data folder), named
// after a hash of its picture, variant and tint and then its pixel size; the
// key is the picture's content (a hash and the length of its SVG text), its
// pixel size, its variant and baked tint. A size within a few percent of a
// stored one reads that one, so a start on a layout a pixel off reuses it.
//
// Every file is read as the save is (through engine/files: bounded by the
// most its key's pixels can take, regular files only, never through a link,
// never blocking) and checked (its marker, version, whole key, length and
// checksums of its table and of each band of its pixels); anything else at an entry's name (a folder, a
// FIFO, a link, a file too large, damaged or stale) is removed with its
// reason logged and reported as missing, so the picture is rasterised and
// stored again, never trusted. Files are written by the atomic writer. The folder is kept within a byte budget, the files used longest
// ago going first. Files are written on a worker thread when threads are
// available, so storing never holds up a frame; without threads they are
// written at once.
//
// A file holds, after its header, a table of what copies need besides the
// pixels (the raster's opacity, content rectangle and each row's span, so a
// start does not scan every pixel again) and of its bands: the pixels in
// bands of whole rows, each run-length coded with a checksum of its own, so
// a large raster is read on several threads.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <filesystem>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/render/picture_rasteriser.h"
#include "engine/render/raster.h"

namespace engine {

class Sprite;

// What a raster is made from; equal keys give equal pixels.
struct RasterKey {
  const Sprite* sprite = nullptr;
  int width = 0, height = 0;  // the whole picture's drawn size
  bool silhouette = false;
  std::uint32_t tint = 0xffffff;  // baked colour, 0xRRGGBB
  // Only this part of the picture drawn at width x height (a picture larger
  // than the screen keeps the part that can be seen); w == 0: all of it.
  PictureWindow window{};

  bool Windowed() const { return window.w > 0; }
  // The pixel size of the raster the key stands for.
  int RasterWidth() const { return Windowed() ? window.w : width; }
  int RasterHeight() const { return Windowed() ? window.h : height; }
};

// A raster's file made ready to be written: coded on the thread that made
// the raster (the coding takes longer than the making of a flat picture),
// then handed to RasterStore::Save.
struct EncodedRaster {
  RasterKey key;
  std::filesystem::path path;
  std::vector<std::uint8_t> bytes;
  bool Empty() const { return bytes.empty(); }
};

class RasterStore {
 public:
  // A store in `folder` (created when missing) of at most `budgetBytes`.
  // `background`: write on a worker thread (ignored where there are none).
  RasterStore(std::filesystem::path folder, std::size_t budgetBytes, bool background = true);
  // Finishes every pending write.
  ~RasterStore();
  RasterStore(const RasterStore&) = delete;
  RasterStore& operator=(const RasterStore&) = delete;

  // The raster of `key` into `out`, or of the nearest stored size within a
  // few percent of it (`out` then has that size; a part of a picture is read
  // only exactly); false (and a damaged file
  // removed) when there is no good one. A damaged file is logged as a warning, or told in
  // `problem` when given (from worker threads, which do not log). Safe to
  // call from several threads at once. `memory`, when given: pixels' memory
  // the raster is read into (taken) when it fits the raster's size.
  bool Load(const RasterKey& key, Raster& out, std::string* problem = nullptr,
            std::vector<std::uint32_t>* memory = nullptr);
  // Keeps `raster` under `key` (a copy is queued; the caller keeps its own).
  void Save(const RasterKey& key, const Raster& raster);
  // The file Save would write for `raster`, coded here; safe to call from
  // several threads at once. Empty when nothing would be stored.
  EncodedRaster Encode(const RasterKey& key, const Raster& raster) const;
  // Queues an entry made by Encode.
  void Save(EncodedRaster entry);
  // Has `make` run for `key` on the worker and its raster stored, unless
  // the store holds that size or a near one already: a picture a later
  // start may need. Queued after the writes; the store finishes it before
  // it goes, unless the game quits on a signal. Nothing without a worker
  // (it would hold up a frame).
  using Maker = std::function<Raster(const RasterKey&)>;
  void Prepare(const RasterKey& key, Maker make);
  // When a preparation of `key` (its size or one within a few percent) is
  // queued or being made: has it made next, waits until it is stored and
  // says true. False at once otherwise. A picture needed now that the worker
  // was asked for ahead is so waited for rather than made twice.
  bool AwaitPreparation(const RasterKey& key);
  // Rasters made by Prepare so far.
  std::size_t PreparedCount() const { return prepared_.load(); }
  // Whether Prepare makes anything: false without a worker thread.
  bool PreparesAhead() const {
#if !defined(__EMSCRIPTEN__) || defined(__EMSCRIPTEN_PTHREADS__)
    return worker_.joinable();
#else
    return false;
#endif
  }

  // Waits until every queued write and preparation is on disk (tests).
  void Flush();

  const std::filesystem::path& Folder() const { return folder_; }
  // The file that holds `key`.
  std::filesystem::path FileOf(const RasterKey& key) const;

  // Lossless run-length form of a raster's pixels, and back (false on any
  // inconsistency). Exposed for tests.
  static void Encode(const Raster& raster, std::vector<std::uint8_t>& out);
  static bool Decode(const std::uint8_t* data, std::size_t size, int width, int height, std::vector<std::uint32_t>& out);

  // The checksum the entries' table and bands carry (exposed for tests).
  static std::uint64_t Checksum(const std::uint8_t* data, std::size_t size);
  // The most bytes an entry of width x height can hold: a file above it is
  // refused before it is read.
  static std::size_t MaxEntryBytes(int width, int height);
  // The fixed start of an entry's file: its marker, version and whole key.
  static void EntryHeader(std::uint64_t contentHash, std::uint64_t contentLength, int width, int height,
                          bool silhouette, std::uint32_t tint, std::vector<std::uint8_t>& out);
  // The pixels of an entry's `bytes` (false, and `pixels` empty, unless they
  // start with `header`, then hold a length and checksum that match and a
  // payload of exactly width x height premultiplied pixels). Never throws on
  // any bytes; exposed for tests and the fuzzer.
  static bool ReadEntry(std::span<const std::uint8_t> bytes, std::span<const std::uint8_t> header, int width,
                        int height, std::vector<std::uint32_t>& pixels);
  // The same as a raster, its spans read with it rather than worked out
  // again; the pixels come in bands of rows, each checked and decoded on its
  // own, so a large entry is read on up to `threads` threads. `out` is left
  // empty unless the whole entry is good. `memory`: as for Load.
  static bool ReadEntry(std::span<const std::uint8_t> bytes, std::span<const std::uint8_t> header, int width,
                        int height, Raster& out, int threads, std::vector<std::uint32_t>* memory = nullptr);
  // Whether pixels' memory of `capacity` pixels is taken for a raster of
  // `pixels`: it holds them, with at most a quarter more to spare.
  static bool Fits(std::size_t capacity, std::size_t pixels) { return capacity >= pixels && capacity - pixels <= pixels / 4; }

 private:
  using Job = EncodedRaster;
  struct Preparation {
    RasterKey key;
    Maker make;
  };
  Job MakeJob(const RasterKey& key, const Raster& raster) const;
  // Makes and writes one preparation (on the worker).
  void RunPreparation(const Preparation& p);
  // Whether `key`'s size or a near one is stored.
  bool Holds(const RasterKey& key);
  static void Header(const RasterKey& key, std::vector<std::uint8_t>& out);
  // The hash of a key without its size: the start of its file names.
  static std::uint64_t PictureOf(const RasterKey& key);
  // What tells a part of a picture apart: its whole size and its place.
  static std::uint64_t PartOf(const RasterKey& key);
  // The picture and size a file name of the store stands for.
  static bool NameOfEntry(const std::string& name, std::uint64_t& picture, int& width, int& height);
  bool LoadExactly(const RasterKey& key, Raster& out, std::string* problem, std::vector<std::uint32_t>* memory);
  // The stored size nearest `key`'s within the tolerance (not its own).
  bool NearbySize(const RasterKey& key, int& width, int& height);
  void IndexFolder();
  // Notes that `key`'s file is there, or not.
  void Indexed(const RasterKey& key, bool present);
  // Removes whatever stands at `path`; says how it went, for the log.
  static std::string Remove(const std::filesystem::path& path);
  void Write(const Job& job);
  void Trim();
  void Work();

  std::filesystem::path folder_;
  std::size_t budget_;
  bool usable_ = false;
  std::mutex mutex_;
  std::condition_variable wake_, idle_;
  std::deque<Job> jobs_;
  std::deque<Preparation> preparations_;
  std::atomic<std::size_t> prepared_{0};
  std::condition_variable preparedOne_;  // a preparation finished
  bool preparing_ = false;               // the worker is making `preparingKey_`
  RasterKey preparingKey_;
  bool busy_ = false;
  bool stopping_ = false;
  std::size_t written_ = 0;  // bytes written since the last trim
  // The stored sizes of each picture, listed from the folder once.
  std::mutex indexMutex_;
  bool indexed_ = false;
  std::unordered_map<std::uint64_t, std::vector<std::pair<int, int>>> sizes_;
#if !defined(__EMSCRIPTEN__) || defined(__EMSCRIPTEN_PTHREADS__)
  std::thread worker_;
#endif
};

}  // namespace engine
