#include "engine/audio/audio_clip.h"

#include <SDL.h>

#include "engine/audio/ogg_vorbis.h"
#include "engine/platform/files.h"

#include <cassert>
#include <climits>
#include <cstdint>
#include <cstring>
#include <deque>
#include <map>
#include <thread>
#include <utility>

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
#include <emscripten.h>

#include "engine/web/page_bridge.h"
#define KO_CLIPS_DECODED_IN_STEPS 1
#else
#define KO_CLIPS_DECODED_IN_STEPS 0
#endif

namespace engine {

// One thread that decodes the Ogg Vorbis clips handed to it, in order. It
// starts with the first clip and stays for the process; at exit it finishes
// the clip in hand and drops the rest (nobody can hear them any more).
// A page without threads has no such thread: from its first frame on, the
// clips are decoded in order a small step at a time, each step a turn of
// the page's event loop of its own between frames, so neither the first
// frame nor any turn after it waits for a whole clip.
class ClipDecoder {
 public:
  static ClipDecoder& Shared() {
    static ClipDecoder decoder;
    return decoder;
  }
  ~ClipDecoder() {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    wake_.notify_one();
    if (thread_.joinable()) thread_.join();
  }
  void Add(std::shared_ptr<AudioClip> clip, std::vector<std::uint8_t> bytes) {
#if KO_CLIPS_DECODED_IN_STEPS
    jobs_.push_back({std::move(clip), std::move(bytes)});
    Schedule(0);
    return;
#endif
    {
      std::lock_guard lock(mutex_);
      jobs_.push_back({std::move(clip), std::move(bytes)});
      if (!thread_.joinable()) thread_ = std::thread([this] { Work(); });
    }
    wake_.notify_one();
  }

#if KO_CLIPS_DECODED_IN_STEPS
  // A clip asked for before its turn is decoded now, the rest of it.
  void DecodeNow(const AudioClip* clip) {
    for (auto it = jobs_.begin(); it != jobs_.end(); ++it)
      if (it->clip.get() == clip) {
        Job job = std::move(*it);
        jobs_.erase(it);
        if (!job.steps) job.steps = std::make_unique<OggVorbisSteps>(job.bytes);
        while (!job.steps->Step(kMaxDecodedSamples)) {
        }
        Deliver(std::move(job));
        return;
      }
  }

  // Samples decoded in one turn of the page's event loop: about a
  // millisecond's work, a sixth of the theme's second.
  static constexpr std::size_t kStepSamples = 16384;
  // Before the first frame the decoder only looks again a frame later.
  static constexpr int kFrameMilliseconds = 16;
#endif

 private:
  struct Job {
    std::shared_ptr<AudioClip> clip;
    std::vector<std::uint8_t> bytes;
    std::unique_ptr<OggVorbisSteps> steps;  // the decoding under way, reading `bytes`
  };
  void Work() {
    for (;;) {
      Job job;
      {
        std::unique_lock lock(mutex_);
        wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
        if (stopping_) return;
        job = std::move(jobs_.front());
        jobs_.pop_front();
      }
      Decode(std::move(job));
    }
  }
#if KO_CLIPS_DECODED_IN_STEPS
  void Schedule(int milliseconds) {
    if (scheduled_ || jobs_.empty()) return;
    scheduled_ = true;
    emscripten_async_call(&ClipDecoder::Next, this, milliseconds);
  }
  static void Next(void* self) {
    auto& decoder = *static_cast<ClipDecoder*>(self);
    decoder.scheduled_ = false;
    if (decoder.jobs_.empty()) return;
    if (!web::FirstFrameShown()) {
      decoder.Schedule(kFrameMilliseconds);
      return;
    }
    Job& job = decoder.jobs_.front();
    // The job stays where it is while it is decoded: the steps read its bytes.
    if (!job.steps) job.steps = std::make_unique<OggVorbisSteps>(job.bytes);
    if (job.steps->Step(kStepSamples)) {
      Job done = std::move(job);
      decoder.jobs_.pop_front();
      Deliver(std::move(done));
    }
    decoder.Schedule(0);
  }
  bool scheduled_ = false;
#endif
  static void Deliver(Job job) {
    DecodedSound sound = job.steps->Take();
    job.steps.reset();
    Hand(std::move(job), std::move(sound));
  }
  static void Decode(Job job) {
    DecodedSound sound = DecodeOggVorbis(job.bytes);
    Hand(std::move(job), std::move(sound));
  }
  static void Hand(Job job, DecodedSound sound) {
    job.bytes = {};
    std::string fault = sound.error.empty() ? "" : "cannot be decoded: " + sound.error;
    if (fault.empty() && (sound.channels < 1 || sound.channels > 2 || sound.sampleRate <= 0)) fault = "holds no sound";
    if (!fault.empty()) sound = {};
    job.clip->Deliver(std::move(sound.samples), sound.channels, sound.sampleRate, std::move(fault));
  }
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Job> jobs_;
  bool stopping_ = false;
  std::thread thread_;
};

namespace {

std::map<std::string, std::shared_ptr<const AudioClip>>& Cache() {
  static std::map<std::string, std::shared_ptr<const AudioClip>> cache;
  return cache;
}

void Fail(std::string* error, const std::string& text) {
  if (error) *error = text;
}

// The largest compressed sound file read: the theme is about 150 KB.
constexpr std::size_t kMaxCompressedSoundBytes = std::size_t{8} << 20;

// Reads an Ogg Vorbis file and hands it to the decoder: a file that does not
// start as an Ogg stream is refused here, a stream damaged further on gives a
// silent clip whose Fault says why.
std::shared_ptr<const AudioClip> ReadOggVorbis(const std::filesystem::path& path, std::string* error,
                                               const AudioClip::Later& later) {
  const std::string where = path.string();
  files::FileBytes file = files::ReadFile(path, kMaxCompressedSoundBytes);
  if (!file) {
    Fail(error, "Ogg Vorbis file " + file.message);
    return nullptr;
  }
  if (!LooksLikeOgg(file.bytes)) {
    Fail(error, "Ogg Vorbis file " + where + " is not an Ogg stream");
    return nullptr;
  }
  auto clip = std::make_shared<AudioClip>(path.filename().string(), later);
  ClipDecoder::Shared().Add(clip, std::move(file.bytes));
  return clip;
}

// Reads a WAV file and converts it to 16-bit samples with one or two channels.
// The file is read whole through the bounded reader first, so a huge file, a
// FIFO or a device is refused before SDL sees a byte, and SDL parses memory.
std::shared_ptr<const AudioClip> ReadWav(const std::filesystem::path& path, std::string* error) {
  const std::string where = path.string();
  files::FileBytes file = files::ReadFile(path, AudioClip::kMaxFileBytes);
  if (!file) {
    Fail(error, "WAV file " + file.message);
    return nullptr;
  }
  SDL_AudioSpec layout;
  Uint8* data = nullptr;
  Uint32 length = 0;
  SDL_RWops* source = SDL_RWFromConstMem(file.bytes.data(), static_cast<int>(file.bytes.size()));
  if (!source || !SDL_LoadWAV_RW(source, /*freesrc=*/1, &layout, &data, &length)) {
    Fail(error, "WAV file " + where + " cannot be read: " + SDL_GetError());
    return nullptr;
  }
  file.bytes = {};
  if (length == 0) {  // a header whose samples are not there
    SDL_FreeWAV(data);
    Fail(error, "WAV file " + where + " holds no samples");
    return nullptr;
  }
  const Uint8 channels = layout.channels >= 2 ? 2 : 1;
  SDL_AudioCVT cvt;
  const int need = SDL_BuildAudioCVT(&cvt, layout.format, layout.channels, layout.freq, AUDIO_S16SYS, channels, layout.freq);
  if (need < 0) {
    SDL_FreeWAV(data);
    Fail(error, "WAV file " + where + " has a sample layout that cannot be converted: " + SDL_GetError());
    return nullptr;
  }
  // SDL converts in an int-sized buffer of length × len_mult bytes.
  if (need && static_cast<std::uint64_t>(length) * static_cast<std::uint64_t>(cvt.len_mult) > INT_MAX) {
    SDL_FreeWAV(data);
    Fail(error, "WAV file " + where + " holds too many samples to convert");
    return nullptr;
  }
  std::vector<Uint8> bytes(static_cast<std::size_t>(length) * static_cast<std::size_t>(need ? cvt.len_mult : 1));
  std::copy(data, data + length, bytes.begin());
  SDL_FreeWAV(data);
  std::size_t size = length;
  if (need) {
    cvt.buf = bytes.data();
    cvt.len = static_cast<int>(length);
    if (SDL_ConvertAudio(&cvt) != 0) {
      Fail(error, "WAV file " + where + " cannot be converted to 16-bit samples: " + SDL_GetError());
      return nullptr;
    }
    size = static_cast<std::size_t>(cvt.len_cvt);
  }
  std::vector<std::int16_t> samples(size / sizeof(std::int16_t));
  if (samples.size() < channels) {
    Fail(error, "WAV file " + where + " holds no samples");
    return nullptr;
  }
  std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(std::int16_t));
  return std::make_shared<const AudioClip>(path.filename().string(), std::move(samples), channels, layout.freq);
}

}  // namespace

AudioClip::AudioClip(std::string name, std::vector<std::int16_t> samples, int channels, int sampleRate)
    : name_(std::move(name)), samples_(std::move(samples)), channels_(channels), sampleRate_(sampleRate) {
  assert((channels == 1 || channels == 2) && sampleRate > 0);
  samples_.resize(samples_.size() - samples_.size() % static_cast<std::size_t>(channels));
}

AudioClip::AudioClip(std::string name, Later) : name_(std::move(name)), decoded_(false) {}

void AudioClip::WaitDecoded() const {
  if (Decoded()) return;
#if KO_CLIPS_DECODED_IN_STEPS
  ClipDecoder::Shared().DecodeNow(this);
  if (Decoded()) return;
#endif
  std::unique_lock lock(mutex_);
  delivered_.wait(lock, [this] { return Decoded(); });
}

void AudioClip::Deliver(std::vector<std::int16_t> samples, int channels, int sampleRate, std::string fault) {
  {
    std::lock_guard lock(mutex_);
    if (fault.empty()) {
      samples_ = std::move(samples);
      channels_ = channels;
      sampleRate_ = sampleRate;
      samples_.resize(samples_.size() - samples_.size() % static_cast<std::size_t>(channels));
    }
    fault_ = std::move(fault);
    decoded_.store(true, std::memory_order_release);
  }
  delivered_.notify_all();
}

const std::string& AudioClip::Fault() const {
  WaitDecoded();
  return fault_;
}

int AudioClip::Channels() const {
  WaitDecoded();
  return channels_;
}

int AudioClip::SampleRate() const {
  WaitDecoded();
  return sampleRate_;
}

const std::vector<std::int16_t>& AudioClip::Samples() const {
  WaitDecoded();
  return samples_;
}

std::size_t AudioClip::FrameCount() const {
  WaitDecoded();
  return samples_.size() / static_cast<std::size_t>(channels_);
}

std::shared_ptr<const AudioClip> AudioClip::Load(const std::filesystem::path& path, std::string* error) {
  const std::string key = path.lexically_normal().string();
  auto it = Cache().find(key);
  if (it != Cache().end()) return it->second;
  std::shared_ptr<const AudioClip> clip = path.extension() == ".ogg" ? ReadOggVorbis(path, error, Later{}) : ReadWav(path, error);
  if (clip) Cache().emplace(key, clip);
  return clip;
}

std::shared_ptr<const AudioClip> AudioClip::FromSamples(std::string name, std::vector<std::int16_t> samples,
                                                        int channels, int sampleRate) {
  return std::make_shared<const AudioClip>(std::move(name), std::move(samples), channels, sampleRate);
}

void AudioClip::ClearCache() { Cache().clear(); }

}  // namespace engine
