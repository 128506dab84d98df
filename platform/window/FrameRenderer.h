#pragma once

#include "platform/engine/ui/DrawList.h"
#include "platform/window/BoundedCache.h"
#include "platform/window/Fonts.h"
#include "platform/window/PictureSource.h"
#include "platform/window/Sdl.h"

namespace Platform {

/// Draws frames with one renderer. Everything is rasterised at the size it is drawn and put on whole pixels, so nothing
/// is blurred by scaling; the results are cached. The renderer and the fonts outlive it.
class FrameRenderer {
 public:
  FrameRenderer(SDL_Renderer& renderer, Fonts& fonts, PictureSource pictures);

  void Paint(const DrawList& frame);

  /// For when the graphics device has lost its textures.
  void DropTextures() { _stamps.Clear(); }

 private:
  /// A bitmap on the renderer. Without a texture, it remembers that there is nothing to draw.
  struct Stamp {
    OwnedTexture Texture;
    int Width = 0;
    int Height = 0;
    std::size_t Bytes() const;
  };

  void Draw(const DrawItem& item, const DrawShape& shape);
  void Draw(const DrawItem& item, const DrawPicture& picture);
  void Draw(const DrawItem& item, const DrawText& text);
  void FillRounded(const SDL_Rect& box, float radius, Colour tint);

  const Stamp& ShapeStamp(const DrawShape& shape, int width, int height, float degrees);
  Stamp Upload(Bitmap bitmap);
  void Press(const Stamp& stamp, SDL_Point corner, Colour tint, float degrees = 0, bool mirrored = false);

  SDL_Renderer* _renderer;
  Fonts& _fonts;
  PictureSource _pictures;
  BoundedCache<Stamp> _stamps;
};

}  // namespace Platform
