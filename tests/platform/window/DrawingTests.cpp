/*
 * Draws shapes, pictures and text into bitmaps and checks them pixel by pixel. Most tests hand one
 * draw item to a window without a screen, capture it and look for the rectangle that has ink.
 * Others ask the fonts or the rasteriser directly, and the last one checks which entries a cache
 * of limited size drops.
 */
#include <gtest/gtest.h>

#include <set>

#include "assets/Assets.h"
#include "platform/window/BoundedCache.h"
#include "platform/window/Fonts.h"
#include "platform/window/Rasterise.h"
#include "platform/window/Window.h"

namespace Platform {
namespace {

constexpr Rect Everywhere{0, 0, 100, 100};
constexpr Pixel Black{0, 0, 0, 255};
constexpr Pixel White{255, 255, 255, 255};
constexpr Pixel Red{255, 0, 0, 255};

// Red fills the top left quarter and white the rest, so the place of the red shows how the picture
// was mirrored or turned.
constexpr std::string_view RedCorner = R"(<svg width="10" height="10" viewBox="0 0 10 10">
  <rect width="10" height="10" fill="#FFF"/><rect width="5" height="5" fill="#F00"/></svg>)";

Bitmap Paint(const DrawItem& item) {
  Window window({.Width = 100, .Height = 100, .Headless = true, .Pictures = [](std::string_view name) {
                   // Other names give an empty picture, which the test with a missing one relies
                   // on.
                   return name == "corner" ? RedCorner : "";
                 }});
  window.Show({Colour::Hex(0), {item}});
  return window.Capture();
}

/// The smallest rectangle round the pixels that pass the test.
Rect Bounds(const Bitmap& bitmap, const auto& counts) {
  // If no pixel passes, these starting values give a negative width and height, which the callers
  // take as empty.
  Vec2 least{1e6, 1e6};
  Vec2 most;
  for (int y = 0; y < bitmap.Height(); ++y) {
    for (int x = 0; x < bitmap.Width(); ++x) {
      if (!counts(bitmap.At(x, y))) continue;
      least = {std::min<float>(least.X, x), std::min<float>(least.Y, y)};
      // The far edges lie one past the last pixel, so a single pixel gives a box of 1 by 1.
      most = {std::max<float>(most.X, x + 1), std::max<float>(most.Y, y + 1)};
    }
  }
  return {least.X, least.Y, most.X - least.X, most.Y - least.Y};
}

Rect Inked(const Bitmap& bitmap) {
  return Bounds(bitmap, [](Pixel pixel) { return pixel != Black; });
}

TEST(Drawing, ATranslucentRoundedShapeHasSmoothCornersAndNoSeams) {
  const Rect box{10, 20, 80, 60};
  const Bitmap shot = Paint({box, 0, Colour().WithAlpha(0.5f), Everywhere, DrawShape{.Radius = 20}});
  const Bitmap expected = RasteriseShape({.Radius = 20}, 80, 60);

  EXPECT_EQ(Inked(shot), box);
  std::set<int> levels;
  for (int y = 0; y < 60; ++y) {
    for (int x = 0; x < 80; ++x) {
      // White at half opacity on black gives half the coverage. Parts of the shape that overlapped
      // would be blended twice and come out brighter than that.
      ASSERT_NEAR(shot.At(10 + x, 20 + y).R, expected.At(x, y).A / 2.0, 2) << x << "," << y;
      levels.insert(expected.At(x, y).A);
    }
  }
  // A shape with hard corners would have just two levels and could still pass the comparison
  // above.
  EXPECT_GT(levels.size(), 8u);
}

TEST(Drawing, ShapesAreOutlinedTurnedClockwiseAndClipped) {
  const Bitmap outline = Paint({{10, 10, 80, 80}, 0, {}, Everywhere, DrawShape{.Outline = 4}});
  // The outline lies inside the box: its left side covers columns 10 to 13.
  EXPECT_EQ(outline.At(13, 50), White);
  EXPECT_EQ(outline.At(14, 50), Black);

  const Bitmap turned = Paint({{10, 45, 80, 10}, 45, {}, Everywhere, DrawShape{}});
  // The bar is turned about its middle, (50, 50). Clockwise, its right end goes down through (70,
  // 70); the other way it would cross (70, 30).
  EXPECT_EQ(turned.At(70, 70), White);
  EXPECT_EQ(turned.At(70, 30), Black);

  const Rect clip{30, 40, 20, 10};
  EXPECT_EQ(Inked(Paint({Everywhere, 0, {}, clip, DrawShape{.Radius = 8}})), clip);
}

TEST(Drawing, PicturesAreStretchedMirroredAndTurnedToThePixel) {
  const struct {
    float Degrees;
    bool Mirrored;
    Rect RedPart;
  } cases[] = {{0, false, {10, 30, 40, 20}}, {0, true, {50, 30, 40, 20}}, {180, false, {50, 50, 40, 20}}};
  const Rect box{10, 30, 80, 40};
  for (const auto& [degrees, mirrored, redPart] : cases) {
    const Bitmap shot = Paint({box, degrees, {}, Everywhere, DrawPicture{"corner", mirrored}});
    EXPECT_EQ(Inked(shot), box) << degrees;
    // The red has to match exactly, so an edge blended with white or black would make this
    // rectangle smaller.
    EXPECT_EQ(Bounds(shot, [](Pixel pixel) { return pixel == Red; }), redPart) << degrees;
  }
  EXPECT_TRUE(Inked(Paint({box, 0, {}, Everywhere, DrawPicture{"missing"}})).Empty());
}

TEST(Drawing, TextIsAsWideAsItWasMeasuredAtAnySize) {
  Fonts fonts;
  // Both texts end in H, whose upright stem leaves ink close to the end of the measured width.
  for (const std::string_view text : {"HAVE a Wonderful match, illicit fill H", "Привет, Ελλάδα שלום עולם سلام H"}) {
    for (const float size : {11.3f, 16.67f, 40.0f}) {
      const Font font{size, FontWeight::Medium};
      const Rect ink = Bounds(fonts.Rasterise(text, font), [](Pixel pixel) { return pixel.A > 0; });
      EXPECT_NEAR(ink.Max().X - Fonts::Margin, fonts.Width(text, font), 1 + size / 10) << text << size;
    }
  }
  // A space at the end leaves no ink but must still count.
  EXPECT_GT(fonts.Width("a ", {}), fonts.Width("a", {}));
}

TEST(Drawing, CapitalsStandInTheMiddleOfTheirLine) {
  const Rect ink = Inked(Paint({{10, 25, 80, 50}, 0, {}, Everywhere, DrawText{"H", {40}, Alignment::Middle}}));
  EXPECT_NEAR(ink.Centre().X, 50, 1);
  EXPECT_NEAR(ink.Centre().Y, 50, 1);
}

TEST(Drawing, CharactersThatInterLacksComeFromAnotherFont) {
  Fonts fonts;
  // If no font had these letters, both would be drawn as the same placeholder and the bitmaps
  // would be equal.
  EXPECT_NE(fonts.Rasterise("ש", {}), fonts.Rasterise("ל", {}));
}

TEST(Drawing, ARightToLeftPhraseEndsOnTheLeft) {
  Fonts fonts;
  const Bitmap phrase = fonts.Rasterise("שש, ל", {});
  const Bitmap last = fonts.Rasterise("ל", {});
  for (int y = 0; y < last.Height(); ++y) {
    // The last letter in reading order must fill the left end of the phrase, just as it looks when
    // drawn alone.
    for (int x = 0; x < last.Width(); ++x) ASSERT_EQ(phrase.At(x, y), last.At(x, y)) << x << "," << y;
  }
}

TEST(Drawing, EveryAssetDrawsSomething) {
  // Without this, an empty list would pass the loop unchecked.
  ASSERT_FALSE(Mirabo::Assets::All().empty());
  for (const auto& [name, svg] : Mirabo::Assets::All()) {
    EXPECT_FALSE(Bounds(RasterisePicture(svg, 40, 40), [](Pixel pixel) { return pixel.A > 0; }).Empty()) << name;
  }
}

TEST(BoundedCache, DropsWhatWentUnusedForLongest) {
  struct Block {
    std::size_t Size;
    std::size_t Bytes() const { return Size; }
  };
  // Two blocks of 10 fit. When c is made, a has just been used again, so b is dropped and has to
  // be made a second time. Dropping the oldest block instead would give "abcab".
  BoundedCache<Block> cache(20);
  std::string made;
  for (const char* key : {"a", "b", "a", "c", "a", "b"}) {
    cache.Get(key, [&] {
      made += key;
      return Block{10};
    });
  }
  EXPECT_EQ(made, "abcb");
  // A block larger than the whole cache must still reach the caller.
  EXPECT_EQ(cache.Get("huge", [] { return Block{99}; }).Size, 99u);
}

}  // namespace
}  // namespace Platform
