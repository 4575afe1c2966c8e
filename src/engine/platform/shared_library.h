// A library of the system opened while the game runs rather than when it
// starts: the audio library and the image codecs are not needed for the
// first frame (a headless run never needs the audio library at all), and
// loading them with the game costs every start their mapping and symbol
// binding. Opened once and kept until the process ends (their threads may
// outlive any owner of ours).
#pragma once

#include <initializer_list>
#include <string>

namespace engine {

class SharedLibrary {
 public:
  // The first of `names` that opens (each as the system's loader finds it);
  // an empty library, with the reason in `error`, when none does.
  static SharedLibrary Open(std::initializer_list<const char*> names, std::string* error = nullptr);

  bool Loaded() const { return handle_ != nullptr; }
  // The address of `symbol`, or nullptr (and the reason in `error`).
  void* Find(const char* symbol, std::string* error = nullptr) const;
  // Finds `symbol` into `fn`; false when it is missing.
  template <typename Fn>
  bool Bind(Fn*& fn, const char* symbol, std::string* error = nullptr) const {
    fn = reinterpret_cast<Fn*>(Find(symbol, error));
    return fn != nullptr;
  }

 private:
  void* handle_ = nullptr;
};

}  // namespace engine
