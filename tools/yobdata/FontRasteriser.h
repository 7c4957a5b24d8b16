#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "tools/yobdata/Picture.h"

// Glyph pictures of the game's bitmap fonts, rasterised with FreeType from a
// DejaVu font. A glyph is one picture per character code (codes are
// Windows-1252, the game's character set): the ink on the transparent key,
// optionally with a one-pixel outline, as high as the font's line.
class FontRasteriser {
 public:
  struct Style {
    const char* face;        // file name in the DejaVu folder
    int32_t pixelHeight;     // the size the face is rasterised at
    uint32_t ink;
    uint32_t outline;        // Picture::kKey: none
    // 0: glyphs as high as the face's line. Otherwise every glyph is this
    // many pixels high with the capitals' tops on its first row (inside the
    // outline): the game lays such a font's lines this far apart and prints
    // into pages barely higher than its capitals. Accents above capitals and
    // the feet of descenders below the line are cut off.
    int32_t lineHeight = 0;
    // Glyphs as wide as their ink: the game parts them by its own spacing,
    // so small captions set in narrow gaps stay on their line.
    bool tight = false;
  };

  // The folder of the distribution's DejaVu fonts.
  static constexpr const char* kFontFolder = "/usr/share/fonts/truetype/dejavu/";

  FontRasteriser();
  ~FontRasteriser();
  FontRasteriser(const FontRasteriser&) = delete;
  FontRasteriser& operator=(const FontRasteriser&) = delete;

  // False (with the reason) when FreeType or the face cannot be opened.
  bool Open(const Style& style, std::string& failure);
  // The glyph of a code 1-255; a code the face has no shape for (or a
  // control code) gives an empty box, so every code has a picture.
  Picture Glyph(uint8_t code) const;
  // The line height in pixels every glyph of the style has.
  int32_t LineHeight() const;

  // The Unicode character of a Windows-1252 code; 0 for the five codes
  // Windows-1252 leaves out.
  static uint32_t Unicode(uint8_t code);

 private:
  // A glyph of a small fixed-line style drawn pixel by pixel: the few
  // characters whose thin strokes the face loses at such sizes.
  Picture HandDrawn(uint8_t code) const;
  // A fixed-line style's J reaches below the line, where its hook is cut
  // off and it reads as a bar: when the face's J descends, the face is set
  // to draw it squeezed onto the capitals' rows (the caller undoes the
  // transform after rendering) and true is returned.
  bool StandOnTheLine(uint32_t index) const;

  struct Library;
  std::unique_ptr<Library> library;
  Style style{};
};
