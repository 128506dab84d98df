#pragma once

#include <algorithm>
#include <cstdint>

namespace Platform {

/// Red, green, blue and opacity, each from 0 to 1, not premultiplied. White by default.
struct Colour {
  float R = 1;
  float G = 1;
  float B = 1;
  float A = 1;

  /// From 0xRRGGBB.
  static constexpr Colour Hex(std::uint32_t rgb, float alpha = 1) {
    const auto channel = [rgb](int shift) { return static_cast<float>((rgb >> shift) & 0xFF) / 255; };
    return {channel(16), channel(8), channel(0), alpha};
  }

  constexpr Colour WithAlpha(float alpha) const { return {R, G, B, alpha}; }
  constexpr Colour operator*(Colour other) const { return {R * other.R, G * other.G, B * other.B, A * other.A}; }
  bool operator==(const Colour&) const = default;
};

inline constexpr Colour Transparent{0, 0, 0, 0};

/// The colour that lies `amount` (clamped to 0..1) of the way from one colour to another.
constexpr Colour Mix(Colour from, Colour to, float amount) {
  const float t = std::clamp(amount, 0.0f, 1.0f);
  const auto mix = [t](float a, float b) { return a * (1 - t) + b * t; };
  return {mix(from.R, to.R), mix(from.G, to.G), mix(from.B, to.B), mix(from.A, to.A)};
}

}  // namespace Platform
