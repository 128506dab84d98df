#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Platform {

/// Not premultiplied. By default a clear white, which takes any tint and leaves no dark fringe when it is filtered.
struct Pixel {
  std::uint8_t R = 255;
  std::uint8_t G = 255;
  std::uint8_t B = 255;
  std::uint8_t A = 0;
  bool operator==(const Pixel&) const = default;
};

/// Rows of pixels, from the top down.
class Bitmap {
 public:
  Bitmap() = default;
  Bitmap(int width, int height) : _width(width), _height(height), _pixels(static_cast<std::size_t>(width) * height) {}

  int Width() const { return _width; }
  int Height() const { return _height; }
  int RowBytes() const { return _width * static_cast<int>(sizeof(Pixel)); }
  bool Empty() const { return _pixels.empty(); }

  Pixel* Data() { return _pixels.data(); }
  Pixel& At(int x, int y) { return _pixels[static_cast<std::size_t>(y) * _width + x]; }
  Pixel At(int x, int y) const { return _pixels[static_cast<std::size_t>(y) * _width + x]; }

  bool operator==(const Bitmap&) const = default;

 private:
  int _width = 0;
  int _height = 0;
  std::vector<Pixel> _pixels;
};

}  // namespace Platform
