#include "platform/window/Rasterise.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "platform/window/Sdl.h"

namespace Platform {
namespace {

/// How far a point lies inside a rounded rectangle about the origin; negative outside it.
float Depth(Vec2 point, Vec2 half, float radius) {
  const float x = std::abs(point.X) - half.X + radius;
  const float y = std::abs(point.Y) - half.Y + radius;
  return radius - (x > 0 && y > 0 ? std::hypot(x, y) : std::max(x, y));
}

float Coverage(const DrawShape& shape, float depth) {
  const auto unit = [](float value) { return std::clamp(value, 0.0f, 1.0f); };
  if (shape.Softness > 0) {
    const float t = unit(depth / shape.Softness);
    return t * t * (3 - 2 * t);
  }
  const float filled = unit(depth + 0.5f);
  return shape.Outline > 0 ? filled - unit(depth - shape.Outline + 0.5f) : filled;
}

}  // namespace

Bitmap RasteriseShape(const DrawShape& shape, int width, int height, float degrees) {
  const float cos = std::cos(degrees * std::numbers::pi_v<float> / 180);
  const float sin = std::sin(degrees * std::numbers::pi_v<float> / 180);
  const Vec2 half{width / 2.0f, height / 2.0f};
  const float radius = std::min({shape.Radius, half.X, half.Y});

  // Growing by the same whole number of pixels on opposite sides keeps the centre where it was.
  const auto grown = [](int side, float reach) { return side + 2 * static_cast<int>(std::ceil(reach - side / 2.0f)); };
  Bitmap bitmap(grown(width, half.X * std::abs(cos) + half.Y * std::abs(sin)),
                grown(height, half.X * std::abs(sin) + half.Y * std::abs(cos)));

  for (int row = 0; row < bitmap.Height(); ++row) {
    for (int column = 0; column < bitmap.Width(); ++column) {
      const float x = column + 0.5f - bitmap.Width() / 2.0f;
      const float y = row + 0.5f - bitmap.Height() / 2.0f;
      const float depth = Depth({x * cos + y * sin, y * cos - x * sin}, half, radius);
      bitmap.At(column, row).A = static_cast<std::uint8_t>(std::lround(255 * Coverage(shape, depth)));
    }
  }
  return bitmap;
}

Bitmap RasterisePicture(std::string_view svg, int width, int height) {
  const auto rootEnd = svg.find('>', svg.find("<svg"));
  if (rootEnd == std::string_view::npos) return {};

  // SDL_image's own sizing keeps the proportions and may miss by a pixel. Its parser lets a later attribute win.
  std::string sized(svg);
  sized.insert(rootEnd, fmt::format(R"( width="{}" height="{}" preserveAspectRatio="none")", width, height));
  const Owned<SDL_RWops, SDL_RWclose> source(SDL_RWFromConstMem(sized.data(), static_cast<int>(sized.size())));
  return source ? ToBitmap(OwnedSurface(IMG_LoadSVG_RW(source.get()))) : Bitmap();
}

}  // namespace Platform
