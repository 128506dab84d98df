/*
 * Paints a draw list in order, each item clipped and snapped to whole pixels. Upright boxes
 * without outline or softness are filled mostly as rectangles; other shapes, pictures and text are
 * rasterised into textures, kept in one cache under a key of what shaped them, and pressed with
 * the item's tint. A stamp from the cache holds only until the next lookup, so each is used before
 * another is fetched.
 */
#include "platform/window/FrameRenderer.h"

#include <algorithm>
#include <cmath>

#include "platform/window/Rasterise.h"

namespace Platform {
namespace {

/// The cache holds this many screenfuls of the desktop: several frames' worth, however large the window is made.
constexpr std::size_t CachedScreens = 2;
/// What the renderer and the cache spend on a texture besides its pixels, roughly.
constexpr std::size_t TextureOverhead = 1024;

std::size_t CacheBudget() {
  // Kept where video is not started: the budget is then 2 x 4 x 1920 x 1080, about 16.6 million
  // bytes.
  SDL_DisplayMode desktop{.w = 1920, .h = 1080};
  if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_GetDesktopDisplayMode(0, &desktop);
  return CachedScreens * sizeof(Pixel) * desktop.w * desktop.h;
}

// Halves go up on both sides of zero, -0.5 to 0 and 0.5 to 1, so rounding does not change as a box
// crosses the edge.
int Round(float value) { return static_cast<int>(std::floor(value + 0.5f)); }

/// Rounds each edge, so that boxes that touch still do.
SDL_Rect SnapEdges(const Rect& box) {
  // Two boxes that share the edge 10.4 both put it at 10; rounding widths instead could open a gap
  // or an overlap.
  return {Round(box.X), Round(box.Y), Round(box.Max().X) - Round(box.X), Round(box.Max().Y) - Round(box.Y)};
}

/// Rounds the size by itself, so that a thing keeps its size, and its texture, as it moves.
SDL_Rect SnapSize(const Rect& box) {
  const int width = std::max(1, Round(box.Width));
  const int height = std::max(1, Round(box.Height));
  return {Round(box.Centre().X - width / 2.0f), Round(box.Centre().Y - height / 2.0f), width, height};
}

SDL_Color ToBytes(Colour colour) {
  const auto byte = [](float channel) { return static_cast<Uint8>(Round(std::clamp(channel, 0.0f, 1.0f) * 255)); };
  return {byte(colour.R), byte(colour.G), byte(colour.B), byte(colour.A)};
}

void SetDrawColour(SDL_Renderer* renderer, Colour colour) {
  const auto [r, g, b, a] = ToBytes(colour);
  SDL_SetRenderDrawColor(renderer, r, g, b, a);
  SDL_SetRenderDrawBlendMode(renderer, a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
}

void SetTint(SDL_Texture* texture, Colour tint) {
  const auto [r, g, b, a] = ToBytes(tint);
  SDL_SetTextureColorMod(texture, r, g, b);
  SDL_SetTextureAlphaMod(texture, a);
}

/// From -180 to 180 in tenths of a degree, so that what a chain of transforms leaves of "upright" is exactly 0.
float TidyAngle(float degrees) { return static_cast<float>(Round(std::remainder(degrees, 360.0f) * 10)) / 10; }

}  // namespace

// Must give the same figure when a stamp leaves the cache as when it entered, since the cache
// keeps its total by adding and subtracting it.
std::size_t FrameRenderer::Stamp::Bytes() const { return sizeof(Pixel) * Width * Height + TextureOverhead; }

FrameRenderer::FrameRenderer(SDL_Renderer& renderer, Fonts& fonts, PictureSource pictures)
    : _renderer(&renderer), _fonts(fonts), _pictures(std::move(pictures)), _stamps(CacheBudget()) {}

void FrameRenderer::Paint(const DrawList& frame) {
  SDL_RenderSetClipRect(_renderer, nullptr);
  SetDrawColour(_renderer, frame.Background.WithAlpha(1));
  SDL_RenderClear(_renderer);

  for (const DrawItem& item : frame.Items) {
    const SDL_Rect clip = SnapEdges(item.Clip);
    if (SDL_RectEmpty(&clip) || item.Box.Empty()) continue;
    SDL_RenderSetClipRect(_renderer, &clip);
    std::visit([&](const auto& what) { Draw(item, what); }, item.What);
  }
}

void FrameRenderer::Draw(const DrawItem& item, const DrawShape& shape) {
  const float degrees = TidyAngle(item.Rotation);
  // Thin boxes go by size as well, which keeps them at least a pixel: from 10 to 10.4, both edges
  // would round to 10 and nothing would show.
  const bool sharp = shape.Radius <= 0 && item.Box.Width >= 1 && item.Box.Height >= 1;
  const SDL_Rect box = sharp ? SnapEdges(item.Box) : SnapSize(item.Box);
  if (degrees == 0 && shape.Outline <= 0 && shape.Softness <= 0) return FillRounded(box, shape.Radius, item.Tint);

  const Stamp& stamp = ShapeStamp(shape, box.w, box.h, degrees);
  // The raster already holds the rotation, so it is pressed without an angle, and centred on the
  // box because its size may differ.
  Press(stamp, {box.x + (box.w - stamp.Width) / 2, box.y + (box.h - stamp.Height) / 2}, item.Tint);
}

// Three plain rectangles and the quarters of a disc: a card of any size costs one small texture.
void FrameRenderer::FillRounded(const SDL_Rect& box, float radius, Colour tint) {
  // A box of 100 by 40 with radius 30 gets 20: the top and bottom bands are 60 by 20, the middle
  // one is empty, and the disc is 40 across. Bands and corners do not overlap, so a translucent
  // tint is not laid on twice.
  const int r = std::clamp(Round(radius), 0, std::min(box.w, box.h) / 2);
  const SDL_Rect bands[] = {{box.x + r, box.y, box.w - 2 * r, r},
                            {box.x, box.y + r, box.w, box.h - 2 * r},
                            {box.x + r, box.y + box.h - r, box.w - 2 * r, r}};
  SetDrawColour(_renderer, tint);
  for (const SDL_Rect& band : bands) {
    if (!SDL_RectEmpty(&band)) SDL_RenderFillRect(_renderer, &band);
  }
  if (r == 0) return;

  SDL_Texture* const disc = ShapeStamp({.Radius = static_cast<float>(r)}, 2 * r, 2 * r, 0).Texture.get();
  SetTint(disc, tint);
  for (const int down : {0, 1}) {
    for (const int right : {0, 1}) {
      const SDL_Rect quarter{right * r, down * r, r, r};
      const SDL_Rect corner{box.x + right * (box.w - r), box.y + down * (box.h - r), r, r};
      SDL_RenderCopy(_renderer, disc, &quarter, &corner);
    }
  }
}

void FrameRenderer::Draw(const DrawItem& item, const DrawPicture& picture) {
  const SDL_Rect box = SnapSize(item.Box);
  // Tint, angle and mirroring stay out of the key because they are applied on pressing. The name
  // comes last, so spaces in it cannot make two keys alike.
  const Stamp& stamp = _stamps.Get(fmt::format("picture {} {} {}", box.w, box.h, picture.Name), [&] {
    return Upload(_pictures ? RasterisePicture(_pictures(picture.Name), box.w, box.h) : Bitmap());
  });
  Press(stamp, {box.x, box.y}, item.Tint, TidyAngle(item.Rotation), picture.Mirrored);
}

void FrameRenderer::Draw(const DrawItem& item, const DrawText& text) {
  const auto key = fmt::format("text {:.2f} {} {}", text.Face.Size, static_cast<int>(text.Face.Weight), text.Text);
  const Stamp& stamp = _stamps.Get(key, [&] { return Upload(_fonts.Rasterise(text.Text, text.Face)); });
  // Margins do not count as text: a stamp 62 wide in a box of 100 leaves 40 spare, and a share of
  // 0.5 puts the glyphs 20 in, the stamp 19.
  const float spare = item.Box.Width - static_cast<float>(stamp.Width - 2 * Fonts::Margin);
  const SDL_Point corner{Round(item.Box.X + spare * LeadingShare(text.Align)) - Fonts::Margin,
                         Round(item.Box.Centre().Y) - stamp.Height / 2};
  Press(stamp, corner, item.Tint, TidyAngle(item.Rotation));
}

const FrameRenderer::Stamp& FrameRenderer::ShapeStamp(const DrawShape& shape, int width, int height, float degrees) {
  const auto key = fmt::format("shape {} {} {:.1f} {:.1f} {:.1f} {:.1f}", width, height, shape.Radius, shape.Outline,
                               shape.Softness, degrees);
  return _stamps.Get(key, [&] { return Upload(RasteriseShape(shape, width, height, degrees)); });
}

FrameRenderer::Stamp FrameRenderer::Upload(Bitmap bitmap) {
  if (bitmap.Empty()) return {};
  // The texture gets its own copy of the pixels, so the bitmap may go when this returns.
  OwnedTexture texture(SDL_CreateTextureFromSurface(_renderer, SurfaceOver(bitmap).get()));
  if (!texture) return {};
  SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(texture.get(), SDL_ScaleModeLinear);
  return {std::move(texture), bitmap.Width(), bitmap.Height()};
}

void FrameRenderer::Press(const Stamp& stamp, SDL_Point corner, Colour tint, float degrees, bool mirrored) {
  if (!stamp.Texture) return;
  // Set on each press, since a cached texture keeps the tint of whichever item used it last.
  SetTint(stamp.Texture.get(), tint);
  const SDL_Rect to{corner.x, corner.y, stamp.Width, stamp.Height};
  SDL_RenderCopyEx(_renderer, stamp.Texture.get(), nullptr, &to, degrees, nullptr,
                   mirrored ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
}

}  // namespace Platform
