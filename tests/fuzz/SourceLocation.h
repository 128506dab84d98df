#pragma once

// Clang 14 lacks the built-in that the standard library's std::source_location is made of, so the library leaves it
// out. The fuzz build includes this first, with the same interface made of the older built-ins.
#include <source_location>

#if !defined(__cpp_lib_source_location)
namespace std {
struct source_location {
  static constexpr source_location current(const char* file = __builtin_FILE(),
                                           const char* function = __builtin_FUNCTION(),
                                           unsigned line = __builtin_LINE(),
                                           unsigned column = __builtin_COLUMN()) noexcept {
    source_location where;
    where._file = file;
    where._function = function;
    where._line = line;
    where._column = column;
    return where;
  }
  constexpr const char* file_name() const noexcept { return _file; }
  constexpr const char* function_name() const noexcept { return _function; }
  constexpr unsigned line() const noexcept { return _line; }
  constexpr unsigned column() const noexcept { return _column; }

 private:
  const char* _file = "";
  const char* _function = "";
  unsigned _line = 0;
  unsigned _column = 0;
};
}  // namespace std
#endif
