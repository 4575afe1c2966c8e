// A library of the system opened while the game runs rather than when it
// starts: the audio library and the image codecs are not needed for the
// first frame (a headless run never needs the audio library at all), and
// loading them with the game costs every start their mapping and symbol
// binding. Opened once and kept until the process ends (their threads may
// outlive any owner of ours).
#pragma once

#include <initializer_list>
#include <mutex>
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

// A table of a library's functions, filled by `fill` on first use (once,
// from whichever thread asks first).
template <typename Table>
class LateTable {
 public:
  using Fill = bool (*)(Table& table, std::string* error);
  explicit LateTable(Fill fill) : fill_(fill) {}
  // The table, or nullptr (the reason in `error`) when it could not be filled.
  const Table* Get(std::string* error = nullptr) {
    std::call_once(once_, [this] { loaded_ = fill_(table_, &fault_); });
    if (!loaded_ && error) *error = fault_;
    return loaded_ ? &table_ : nullptr;
  }
  // The table as it stands (filled once Get succeeded).
  const Table& Peek() const { return table_; }

 private:
  Fill fill_;
  std::once_flag once_;
  bool loaded_ = false;
  std::string fault_;
  Table table_;
};

}  // namespace engine
