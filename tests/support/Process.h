#pragma once

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>
#include <vector>

namespace Testing {

/// A running program, with everything it has printed so far. It is killed with this object, or with the test.
class Process {
 public:
  /// Only a hung program takes this long; no test passes or fails by its speed.
  static constexpr std::chrono::seconds Patience{200};

  /// `settings` are "NAME=value" entries that go before the test's own environment.
  explicit Process(std::vector<std::string> command, std::vector<std::string> settings = {}) {
    std::vector<char*> arguments = Pointers(command);
    arguments.push_back(nullptr);
    std::vector<char*> environment = Pointers(settings);
    for (char** entry = environ; *entry; ++entry) {
      const std::string_view inherited = *entry;
      const auto name = inherited.substr(0, inherited.find('=') + 1);
      if (std::ranges::none_of(settings, [&](auto& own) { return own.starts_with(name); })) {
        environment.push_back(*entry);
      }
    }
    environment.push_back(nullptr);

    std::array<int, 2> ends{};
    if (pipe2(ends.data(), O_CLOEXEC) != 0) throw std::system_error(errno, std::generic_category(), command.front());
    _id = fork();
    if (_id < 0) throw std::system_error(errno, std::generic_category(), command.front());
    if (_id == 0) {
      prctl(PR_SET_PDEATHSIG, SIGKILL);
      dup2(ends[1], STDOUT_FILENO);
      dup2(ends[1], STDERR_FILENO);
      execvpe(arguments.front(), arguments.data(), environment.data());
      _exit(127);
    }
    close(ends[1]);
    _reader = std::jthread([this, output = ends[0]] { Collect(output); });
  }

  ~Process() { Stop(SIGKILL); }

  std::string Output() const {
    const std::scoped_lock lock(_mutex);
    return _output;
  }

  /// False when the program ends or hangs without having printed the text so many times.
  [[nodiscard]] bool WaitForOutput(std::string_view text, int times = 1) const {
    std::unique_lock lock(_mutex);
    _changed.wait_for(lock, Patience, [&] { return _closed || Count(text) >= times; });
    return Count(text) >= times;
  }

  /// The exit code, or 128 plus the signal that ended the program. One that hangs is killed.
  int Wait() {
    if (_exitCode) return *_exitCode;
    if (std::unique_lock lock(_mutex); !_changed.wait_for(lock, Patience, [&] { return _closed; })) kill(_id, SIGKILL);
    int status = 0;
    waitpid(_id, &status, 0);
    return _exitCode.emplace(WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status));
  }

  int Stop(int signal = SIGTERM) {
    if (!_exitCode) kill(_id, signal);
    return Wait();
  }

 private:
  static std::vector<char*> Pointers(std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    pointers.reserve(texts.size());
    for (std::string& text : texts) pointers.push_back(text.data());
    return pointers;
  }

  int Count(std::string_view text) const {
    int count = 0;
    for (auto at = _output.find(text); at != std::string::npos; at = _output.find(text, at + 1)) ++count;
    return count;
  }

  void Collect(int output) {
    std::array<char, 4096> block{};
    for (bool open = true; open;) {
      const auto count = read(output, block.data(), block.size());
      open = count > 0 || (count < 0 && errno == EINTR);
      const std::scoped_lock lock(_mutex);
      if (count > 0) _output.append(block.data(), static_cast<std::size_t>(count));
      _closed = !open;
      _changed.notify_all();
    }
    close(output);
  }

  pid_t _id = -1;
  std::optional<int> _exitCode;
  mutable std::mutex _mutex;
  mutable std::condition_variable _changed;
  std::string _output;
  bool _closed = false;
  std::jthread _reader;
};

}  // namespace Testing
