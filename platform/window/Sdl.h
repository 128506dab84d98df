#pragma once

#include <SDL.h>
#include <fmt/core.h>

#include <memory>
#include <stdexcept>
#include <string_view>

#include "platform/window/Bitmap.h"

// Ownership and errors for the C libraries under this folder. Nothing outside it includes this file.
namespace Platform {

template <auto Release>
struct Releaser {
  void operator()(auto* object) const { Release(object); }
};

template <typename T, auto Release>
using Owned = std::unique_ptr<T, Releaser<Release>>;

using OwnedSurface = Owned<SDL_Surface, SDL_FreeSurface>;
using OwnedTexture = Owned<SDL_Texture, SDL_DestroyTexture>;
using OwnedRenderer = Owned<SDL_Renderer, SDL_DestroyRenderer>;

/// Throws, saying what could not be done and SDL's reason, unless the call went well.
inline void Require(bool succeeded, std::string_view action) {
  if (!succeeded) throw std::runtime_error(fmt::format("Cannot {}: {}", action, SDL_GetError()));
}

/// A surface over the bitmap's own pixels.
inline OwnedSurface SurfaceOver(Bitmap& bitmap) {
  return OwnedSurface(SDL_CreateRGBSurfaceWithFormatFrom(bitmap.Data(), bitmap.Width(), bitmap.Height(), 32,
                                                         bitmap.RowBytes(), SDL_PIXELFORMAT_RGBA32));
}

/// An empty bitmap when there is no surface.
inline Bitmap ToBitmap(const OwnedSurface& surface) {
  if (!surface) return {};
  Bitmap bitmap(surface->w, surface->h);
  SDL_ConvertPixels(surface->w, surface->h, surface->format->format, surface->pixels, surface->pitch,
                    SDL_PIXELFORMAT_RGBA32, bitmap.Data(), bitmap.RowBytes());
  return bitmap;
}

}  // namespace Platform
