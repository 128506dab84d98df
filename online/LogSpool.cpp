#include "online/LogSpool.h"

#include <algorithm>
#include <utility>

#include "platform/runtime/Files.h"
#include "platform/runtime/Text.h"

namespace Mirabo::Net {
namespace {

std::string_view LastWholeLines(std::string_view bytes, std::size_t most) {
  if (bytes.size() <= most) return bytes;
  const auto feed = bytes.find('\n', bytes.size() - most);
  return feed == std::string_view::npos ? std::string_view() : bytes.substr(feed + 1);
}

/// How much of the window makes a chunk: up to its last line's end, or else up to a character that may be incomplete.
std::size_t CutAt(std::string_view window) {
  if (const auto feed = window.rfind('\n'); feed != std::string_view::npos) return feed + 1;

  const auto last = std::find_if_not(window.rbegin(), window.rend(), Platform::IsContinuationByte);
  if (last == window.rend()) return window.size();
  const bool ascii = static_cast<unsigned char>(*last) < 0x80;
  const auto cut = static_cast<std::size_t>(window.rend() - last) - (ascii ? 0 : 1);
  return cut > 0 ? cut : window.size();
}

/// Byte for byte: replacement characters would let a chunk outgrow its limit.
void MaskInvalidBytes(std::string& text) {
  for (std::size_t at = 0; at < text.size();) {
    const auto character = Platform::FirstCharacter(std::string_view(text).substr(at));
    if (!character.Valid) text[at] = '?';
    at += character.Bytes;
  }
}

}  // namespace

LogSpool::LogSpool(std::filesystem::path path) : _path(std::move(path)), _cursorPath(_path.string() + ".sent") {
  std::filesystem::create_directories(_path.parent_path());
  Measure();

  if (const auto cursor = ReadCursor()) {
    _cursor = *cursor;
  } else {
    // Left on disk, a cursor past the end would pass for a good one once the spool had grown.
    SaveCursor(0);
  }

  // A line that a kill cut short must not run into the next.
  if (_length > 0 && ReadFrom(_length - 1) != "\n") Append("");
}

void LogSpool::Append(std::string_view line) {
  Measure();
  Platform::AppendToFile(_path, std::string(line) + '\n');
  _length += line.size() + 1;
  if (_length > MaxBytes && !Sending()) Trim();
}

std::optional<std::string> LogSpool::NextChunk() {
  if (Sending()) return std::nullopt;
  Measure();
  std::string chunk = ReadFrom(_cursor, ChunkBytes);
  if (chunk.empty()) return std::nullopt;

  _inFlight = CutAt(chunk);
  chunk.resize(_inFlight);
  MaskInvalidBytes(chunk);
  return chunk;
}

void LogSpool::Confirm() {
  if (!Sending()) return;
  SaveCursor(_cursor + std::exchange(_inFlight, 0));
  if (_length > MaxBytes) Trim();
}

/// Takes the length from the file. Offsets into one that was removed or shortened behind our back mean nothing.
void LogSpool::Measure() {
  const std::uint64_t known = _length;
  _length = std::filesystem::exists(_path) ? std::filesystem::file_size(_path) : 0;
  if (_length >= known) return;
  Abandon();
  SaveCursor(0);
}

/// Nothing when the cursor file holds no offset into the spool.
std::optional<std::uint64_t> LogSpool::ReadCursor() const {
  const auto cursor = Platform::ParseInteger<std::uint64_t>(Platform::ReadFile(_cursorPath).value_or("0"));
  return cursor <= _length ? cursor : std::nullopt;
}

void LogSpool::SaveCursor(std::uint64_t cursor) {
  _cursor = cursor;
  Platform::ReplaceFile(_cursorPath, std::to_string(cursor));
}

void LogSpool::Trim() {
  const std::string unsent = ReadFrom(_cursor);
  const std::string_view kept = LastWholeLines(unsent, KeepBytes);
  // The cursor goes first. A kill between the two then sends old lines again; the other way round it would skip new
  // ones.
  Platform::ReplaceFile(_cursorPath, "0");
  Platform::ReplaceFile(_path, kept);
  _cursor = 0;
  _length = kept.size();
}

std::string LogSpool::ReadFrom(std::uint64_t offset, std::size_t most) const {
  return Platform::ReadFile(_path, offset, most).value_or("");
}

}  // namespace Mirabo::Net
