#include "platform/window/Fonts.h"

#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "platform/runtime/Text.h"
#include "platform/window/Sdl.h"

namespace Platform {
namespace {

/// Text is measured at this one size, large enough for whole pixels not to matter, and scaled.
constexpr int MeasuringSize = 512;
/// SDL_ttf puts glyphs on whole pixels. Drawing so many times too wide, then narrowing, spaces small text evenly.
constexpr int Oversampling = 4;
/// SDL_ttf takes whole points; at an eighth of 72 dots an inch, a point is an eighth of a pixel.
constexpr int PointsPerPixel = 8;
constexpr int DotsPerInch = 72 / PointsPerPixel;
/// The height of Inter's capitals, in ems.
constexpr float CapitalHeight = 0.727f;

enum class Script { LeftToRight, Hebrew, Arabic };

Script ScriptOf(char32_t code) {
  if (code >= 0x0590 && code <= 0x05FF) return Script::Hebrew;
  if (code >= 0x0600 && code <= 0x077F) return Script::Arabic;
  return Script::LeftToRight;
}

/// How many spaces and stops lead the text, if a right-to-left phrase goes on after them. They must stay in that
/// phrase's run, or its words would change places.
std::size_t GapWithinPhrase(std::string_view text, Script phrase) {
  if (phrase == Script::LeftToRight) return 0;
  const auto next = text.find_first_not_of(" .,:;!?'\"-");
  return next != std::string_view::npos && ScriptOf(FirstCharacter(text.substr(next)).Code) == phrase ? next : 0;
}

/// One installed font. Its file is opened on first use, twice, since changing a font's size drops its glyphs.
class Face {
 public:
  explicit Face(FcPattern* pattern) : _pattern(pattern) { FcPatternGetCharSet(pattern, FC_CHARSET, 0, &_characters); }

  bool Has(char32_t code) const { return _characters && FcCharSetHasChar(_characters, code); }

  TTF_Font* ForMeasuring() { return Open(_measuring); }

  TTF_Font* ForDrawing(float size) {
    TTF_Font* const font = Open(_drawing);
    const int points = std::max(PointsPerPixel, static_cast<int>(std::lround(size * PointsPerPixel)));
    if (font && std::exchange(_points, points) != points) {
      TTF_SetFontSizeDPI(font, points, DotsPerInch * Oversampling, DotsPerInch);
    }
    return font;
  }

 private:
  using OwnedFont = Owned<TTF_Font, TTF_CloseFont>;

  TTF_Font* Open(OwnedFont& font) const {
    if (font) return font.get();
    FcChar8* file = nullptr;
    int index = 0;
    if (FcPatternGetString(_pattern, FC_FILE, 0, &file) != FcResultMatch) return nullptr;
    FcPatternGetInteger(_pattern, FC_INDEX, 0, &index);
    font.reset(TTF_OpenFontIndex(reinterpret_cast<const char*>(file), MeasuringSize, index));
    // Hinting would round the advances, and widths would no longer be in proportion to the size.
    if (font) TTF_SetFontHinting(font.get(), TTF_HINTING_NONE);
    return font.get();
  }

  FcPattern* _pattern;
  FcCharSet* _characters = nullptr;
  OwnedFont _measuring;
  OwnedFont _drawing;
  int _points = 0;
};

/// Characters that are shaped together.
struct Run {
  Face* In;
  Script Written;
  std::string Text;

  void Prepare(TTF_Font* font) const {
    TTF_SetFontDirection(font, Written == Script::LeftToRight ? TTF_DIRECTION_LTR : TTF_DIRECTION_RTL);
    TTF_SetFontScriptName(font, Written == Script::Hebrew ? "Hebr" : Written == Script::Arabic ? "Arab" : "Latn");
  }

  float Ems() const {
    TTF_Font* const font = In->ForMeasuring();
    if (!font) return 0;
    Prepare(font);
    int width = 0;
    TTF_SizeUTF8(font, Text.c_str(), &width, nullptr);
    return static_cast<float>(width) / MeasuringSize;
  }

  /// Adds the run's coverage to the line. `left` is in pixels of the line, as is `baseline`.
  void Draw(Bitmap& line, float size, float left, int baseline) const {
    TTF_Font* const font = In->ForDrawing(size);
    if (!font) return;
    Prepare(font);
    const Bitmap wide = ToBitmap(OwnedSurface(TTF_RenderUTF8_Blended(font, Text.c_str(), {255, 255, 255, 255})));
    const int top = baseline - TTF_FontAscent(font);
    const int start = static_cast<int>(std::lround(left * Oversampling));
    const int columns = std::min(wide.Width(), line.Width() * Oversampling - start);
    for (int y = std::max(0, -top); y < std::min(wide.Height(), line.Height() - top); ++y) {
      for (int x = 0; x < columns; ++x) {
        auto& alpha = line.At((start + x) / Oversampling, top + y).A;
        alpha = static_cast<std::uint8_t>(std::min(255, alpha + (wide.At(x, y).A + Oversampling / 2) / Oversampling));
      }
    }
  }
};

}  // namespace

/// The installed outline fonts of one weight, best first.
class Fonts::Family {
 public:
  explicit Family(FontWeight weight) {
    const char* const name = weight == FontWeight::Bold     ? "Inter,sans-serif:bold"
                             : weight == FontWeight::Medium ? "Inter,sans-serif:medium"
                                                            : "Inter,sans-serif:regular";
    const Owned<FcPattern, FcPatternDestroy> wanted(FcNameParse(reinterpret_cast<const FcChar8*>(name)));
    FcConfigSubstitute(_config.get(), wanted.get(), FcMatchPattern);
    FcDefaultSubstitute(wanted.get());
    FcResult result{};
    _installed.reset(FcFontSort(_config.get(), wanted.get(), /*trim=*/FcTrue, nullptr, &result));
    for (int i = 0; _installed && i < _installed->nfont; ++i) {
      FcBool outline = FcFalse;
      FcPatternGetBool(_installed->fonts[i], FC_OUTLINE, 0, &outline);
      if (outline) _faces.emplace_back(_installed->fonts[i]);
    }
    if (_faces.empty()) throw std::runtime_error("No font is installed; the fonts-inter package has the right one.");
  }

  std::vector<Run> Runs(std::string_view text) {
    std::vector<Run> runs;
    while (!text.empty()) {
      if (!runs.empty()) {
        const std::size_t gap = GapWithinPhrase(text, runs.back().Written);
        runs.back().Text += text.substr(0, gap);
        text.remove_prefix(gap);
      }
      const Character next = FirstCharacter(text);
      text.remove_prefix(next.Bytes);
      const char32_t code = FaceFor(next.Code).Has(next.Code) ? next.Code : ReplacementCharacter;
      Face* const face = &FaceFor(code);
      const Script script = ScriptOf(code);
      if (runs.empty() || runs.back().In != face || runs.back().Written != script) runs.push_back({face, script});
      AppendCharacter(runs.back().Text, code);
    }
    return runs;
  }

 private:
  Face& FaceFor(char32_t code) {
    const auto found = std::ranges::find_if(_faces, [code](const Face& face) { return face.Has(code); });
    return found != _faces.end() ? *found : _faces.front();
  }

  // Not the process-wide configuration, which is never freed.
  Owned<FcConfig, FcConfigDestroy> _config{FcInitLoadConfigAndFonts()};
  Owned<FcFontSet, FcFontSetDestroy> _installed;
  std::vector<Face> _faces;
};

Fonts::Fonts() { Require(TTF_Init() == 0, "start the font library"); }

Fonts::~Fonts() {
  _families = {};
  TTF_Quit();
}

Fonts::Family& Fonts::FamilyOf(FontWeight weight) {
  auto& family = _families[static_cast<std::size_t>(weight)];
  if (!family) family = std::make_unique<Family>(weight);
  return *family;
}

float Fonts::Width(std::string_view text, Font font) {
  _key.assign(1, static_cast<char>('0' + static_cast<int>(font.Weight))).append(text);
  const Measured& measured = _widths.Get(_key, [&] {
    float ems = 0;
    for (const Run& run : FamilyOf(font.Weight).Runs(text)) ems += run.Ems();
    return Measured{ems, _key.size()};
  });
  return measured.Ems * font.Size;
}

Bitmap Fonts::Rasterise(std::string_view text, Font font) {
  const int halfHeight = static_cast<int>(std::ceil(font.Size * 0.75f));
  const int baseline = halfHeight + static_cast<int>(std::lround(font.Size * CapitalHeight / 2));
  Bitmap line(static_cast<int>(std::ceil(Width(text, font))) + 2 * Margin, 2 * halfHeight);
  float left = Margin;
  for (const Run& run : FamilyOf(font.Weight).Runs(text)) {
    run.Draw(line, font.Size, left, baseline);
    left += run.Ems() * font.Size;
  }
  return line;
}

}  // namespace Platform
