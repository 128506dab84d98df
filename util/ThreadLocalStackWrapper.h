#pragma once

#include <memory>
#include <vector>

namespace Brevon::Performance {

/// One thread's idle objects of one pool type. It hands them to its finaliser when the thread ends.
template <typename TObject>
class ThreadLocalStackWrapper {
 public:
  using Stack = std::vector<std::unique_ptr<TObject>>;
  using Finalizer = void (*)(Stack&);

  explicit ThreadLocalStackWrapper(Finalizer onFinalize) : _onFinalize(onFinalize) {}
  ThreadLocalStackWrapper(const ThreadLocalStackWrapper&) = delete;
  ThreadLocalStackWrapper& operator=(const ThreadLocalStackWrapper&) = delete;
  ~ThreadLocalStackWrapper() {
    if (_onFinalize) _onFinalize(LocalStack);
  }

  Stack LocalStack;

 private:
  const Finalizer _onFinalize;
};

}  // namespace Brevon::Performance
