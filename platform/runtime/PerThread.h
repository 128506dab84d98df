#pragma once

namespace Platform {

/// The calling thread's own T, made at first use and destroyed when the thread ends.
///
/// Unlike a plain thread-local it may be asked for afterwards, by the destructor of another thread-local or of a
/// static at process exit: the answer is then null.
template <typename T>
T* PerThread() {
  static thread_local constinit bool ended = false;
  struct Holder {
    ~Holder() { ended = true; }
    T Value;
  };
  if (ended) return nullptr;
  static thread_local Holder holder;
  return &holder.Value;
}

/// The process's one T, made at first use and never destroyed, so that it serves threads that outlive main().
template <typename T>
T& PerProcess() {
  static T* const value = new T;
  return *value;
}

}  // namespace Platform
