#include "tools/yobdata/FontRasteriser.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <algorithm>

struct FontRasteriser::Library {
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  int32_t ascender = 0;
  int32_t lineHeight = 0;
  int32_t capitalHeight = 0;  // rows of a capital's ink; fixed-line styles only
  FT_Pos capitalTop = 0;      // a capital's top above the baseline, 26.6; fixed-line styles only

  ~Library() {
    if (face != nullptr) {
      FT_Done_Face(face);
    }
    if (library != nullptr) {
      FT_Done_FreeType(library);
    }
  }
};

FontRasteriser::FontRasteriser() = default;
FontRasteriser::~FontRasteriser() = default;

uint32_t FontRasteriser::Unicode(uint8_t code) {
  static constexpr uint16_t kHighControls[32] = {
      0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
      0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
      0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
  if (code >= 0x80 && code < 0xA0) {
    return kHighControls[code - 0x80];
  }
  return code;
}

bool FontRasteriser::Open(const Style& wanted, std::string& failure) {
  library = std::make_unique<Library>();
  style = wanted;
  if (FT_Init_FreeType(&library->library) != 0) {
    failure = "FreeType does not start";
    return false;
  }
  const std::string path = std::string(kFontFolder) + style.face;
  if (FT_New_Face(library->library, path.c_str(), 0, &library->face) != 0) {
    failure = "cannot open the font " + path + " (install fonts-dejavu-core)";
    return false;
  }
  if (FT_Set_Pixel_Sizes(library->face, 0, static_cast<FT_UInt>(style.pixelHeight)) != 0) {
    failure = "the font " + path + " cannot be sized";
    return false;
  }
  const FT_Size_Metrics& metrics = library->face->size->metrics;
  const int32_t border = style.outline != Picture::kKey ? 1 : 0;
  library->ascender = static_cast<int32_t>(metrics.ascender >> 6) + border;
  library->lineHeight = static_cast<int32_t>((metrics.ascender - metrics.descender) >> 6) + 2 * border;
  if (style.lineHeight > 0) {
    const FT_UInt capital = FT_Get_Char_Index(library->face, 'H');
    if (capital == 0 || FT_Load_Glyph(library->face, capital, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO) != 0) {
      failure = "the font " + path + " has no capital H to align its capitals by";
      return false;
    }
    library->ascender = static_cast<int32_t>(library->face->glyph->bitmap_top) + border;
    library->capitalHeight = static_cast<int32_t>(library->face->glyph->bitmap.rows);
    library->lineHeight = style.lineHeight;
    FT_BBox box{};
    if (FT_Load_Glyph(library->face, capital, FT_LOAD_NO_BITMAP | FT_LOAD_NO_HINTING) != 0) {
      failure = "the font " + path + " has no outline of its capital H";
      return false;
    }
    FT_Outline_Get_CBox(&library->face->glyph->outline, &box);
    library->capitalTop = box.yMax;
  }
  return true;
}

int32_t FontRasteriser::LineHeight() const { return library ? library->lineHeight : 0; }

namespace {

// Below this size a fixed-line font's thin strokes vanish in monochrome
// rendering: the dollar's bar goes, so "$300" reads "S300", the two
// parentheses, the comma and the full stop, the semicolon and the colon
// come out alike, the K and the X lose their upper strokes, the J its hook
// ("JIMBO" read "|IMBO") and the I its top row, the angle brackets their
// points (both came out as an S lying down), the asterisk its arms (it read
// as a caret) and the quotes their ticks (one dot, or one blob).
constexpr int32_t kHandDrawnBelow = 10;  // pixels

bool IsHandDrawn(uint8_t code) {
  return code == '$' || code == '(' || code == ')' || code == ',' || code == ';' || code == 'K' || code == 'X' ||
         code == 'I' || code == 'J' || code == '<' || code == '>' || code == '*' || code == '"' || code == '\'';
}

int32_t HandDrawnWidth(uint8_t code) {
  switch (code) {
    case '$':
    case 'X':
      return 5;
    case 'K':
      return 4;
    case 'J':
    case '<':
    case '>':
    case '*':
    case '"':
      return 3;
    case 'I':
    case '\'':
      return 1;
    default:
      return 2;
  }
}

}  // namespace

Picture FontRasteriser::HandDrawn(uint8_t code) const {
  const int32_t border = style.outline != Picture::kKey ? 1 : 0;
  const int32_t capital = std::max(library->capitalHeight, 5);
  Picture glyph(HandDrawnWidth(code) + 2 * border + (style.tight ? 0 : 1), LineHeight());
  const auto ink = [&](int32_t x, int32_t y) { glyph.Set(border + x, border + y, style.ink); };
  switch (code) {
    case '$': {
      // An S of three bars, its bar standing out above and below.
      const int32_t middle = capital / 2;
      for (int32_t y = 0; y <= capital; ++y) {
        ink(2, y);
      }
      for (int32_t x = 0; x < 4; ++x) {
        ink(x + 1, 1);
        ink(x, capital - 1);
      }
      for (int32_t x = 1; x < 4; ++x) {
        ink(x, middle);
      }
      for (int32_t y = 2; y < middle; ++y) {
        ink(0, y);
      }
      for (int32_t y = middle + 1; y < capital - 1; ++y) {
        ink(4, y);
      }
      break;
    }
    case '(':
    case ')': {
      // A bar as high as the capitals and a row more, its ends turned in.
      const int32_t bar = code == '(' ? 0 : 1;
      for (int32_t y = 1; y < capital; ++y) {
        ink(bar, y);
      }
      ink(1 - bar, 0);
      ink(1 - bar, capital);
      break;
    }
    case 'K': {
      // A stem, and two strokes meeting it half way down.
      const int32_t middle = capital / 2;
      for (int32_t y = 0; y < capital; ++y) {
        ink(0, y);
        const int32_t reach = y < middle ? middle - y : y - middle + 1;
        ink(std::min(3, reach), y);
      }
      break;
    }
    case 'X':
      // Two strokes crossing in the middle, from corner to corner.
      for (int32_t y = 0; y < capital; ++y) {
        const int32_t step = (y * 4 + (capital - 1) / 2) / (capital - 1);
        ink(step, y);
        ink(4 - step, y);
      }
      break;
    case 'I':
      for (int32_t y = 0; y < capital; ++y) {
        ink(0, y);
      }
      break;
    case 'J':
      // A stem on the right standing on the line, its hook turned left.
      for (int32_t y = 0; y < capital - 1; ++y) {
        ink(2, y);
      }
      ink(1, capital - 1);
      ink(0, capital - 2);
      break;
    case '<':
    case '>': {
      // Two strokes meeting in a point in the middle of the capitals.
      const int32_t middle = capital / 2;
      for (int32_t step = 0; step < 3; ++step) {
        const int32_t x = code == '<' ? 2 - step : step;
        ink(x, middle - 2 + step);
        ink(x, middle + 2 - step);
      }
      break;
    }
    case '*':
      // Four arms crossing at the top of the capitals, where the face sets it.
      for (int32_t step = 0; step < 3; ++step) {
        ink(step, step);
        ink(2 - step, step);
      }
      break;
    case '"':
      ink(2, 0);
      ink(2, 1);
      [[fallthrough]];
    case '\'':
      // Ticks two rows long, which a single dot of ink would not read as.
      ink(0, 0);
      ink(0, 1);
      break;
    case ';':
      ink(1, 2);
      [[fallthrough]];
    case ',':
      // A point on the line with a tail below it, unlike the full stop.
      ink(1, capital - 1);
      ink(0, capital);
      break;
    default:
      break;
  }
  if (border != 0) {
    glyph.Outline(style.outline);
  }
  return glyph;
}

bool FontRasteriser::StandOnTheLine(uint32_t index) const {
  FT_Face face = library->face;
  FT_BBox box{};
  if (FT_Load_Glyph(face, index, FT_LOAD_NO_BITMAP | FT_LOAD_NO_HINTING) != 0) {
    return false;
  }
  FT_Outline_Get_CBox(&face->glyph->outline, &box);
  if (box.yMin >= 0 || box.yMax <= box.yMin) {
    return false;
  }
  // Squeezed upright so its foot rests on the baseline and its top stays
  // with the capitals' tops.
  const FT_Fixed scale = FT_DivFix(library->capitalTop, box.yMax - box.yMin);
  FT_Matrix squeeze{0x10000, 0, 0, scale};
  FT_Vector lift{0, FT_MulFix(-box.yMin, scale)};
  FT_Set_Transform(face, &squeeze, &lift);
  return true;
}

Picture FontRasteriser::Glyph(uint8_t code) const {
  const int32_t border = style.outline != Picture::kKey ? 1 : 0;
  const int32_t height = LineHeight();
  const uint32_t character = Unicode(code);
  FT_Face face = library ? library->face : nullptr;
  const FT_UInt index = face != nullptr && character >= 0x20 && character != 0x7F && character != 0xA0
                            ? FT_Get_Char_Index(face, character)
                            : 0;
  const bool handDrawn = style.lineHeight > 0 && style.pixelHeight < kHandDrawnBelow && IsHandDrawn(code);
  const bool standing = style.lineHeight > 0 && !handDrawn && code == 'J' && index != 0 && StandOnTheLine(index);
  // Monochrome rendering: the glyph is keyed, so coverage is all or nothing.
  const bool rendered = index != 0 && FT_Load_Glyph(face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO) == 0;
  if (standing) {
    FT_Set_Transform(face, nullptr, nullptr);
  }
  if (!rendered) {
    const int32_t width = std::max(3, style.pixelHeight / 2);
    Picture box(width + 2 * border, height);
    box.Frame(border, height / 4, width, height / 2, style.ink);
    if (border != 0) {
      box.Outline(style.outline);
    }
    return box;
  }
  if (handDrawn) {
    return HandDrawn(code);
  }
  if (style.lineHeight > 0 && (code == '[' || code == ']')) {
    // At the fixed lines' few pixels the face's brackets come out as plain
    // bars: they are drawn here, a bar with its hooks at the line's ends.
    Picture bracket(3 + 2 * border, height);
    const int32_t bar = border + (code == '[' ? 0 : 1);
    const int32_t hook = code == '[' ? bar + 1 : bar - 1;
    bracket.Rectangle(bar, border, 1, height - 2 * border, style.ink);
    bracket.Set(hook, border, style.ink);
    bracket.Set(hook, height - 1 - border, style.ink);
    if (border != 0) {
      bracket.Outline(style.outline);
    }
    return bracket;
  }
  const FT_GlyphSlot slot = face->glyph;
  const FT_Bitmap& bitmap = slot->bitmap;
  const int32_t advance = static_cast<int32_t>(slot->advance.x >> 6);
  const int32_t left = style.tight ? 0 : std::max(0, static_cast<int32_t>(slot->bitmap_left));
  const int32_t inked = left + static_cast<int32_t>(bitmap.width);
  const int32_t width = (style.tight && bitmap.width > 0 ? inked : std::max(advance, inked)) + 2 * border;
  Picture glyph(std::max(width, 1), height);
  const int32_t top = library->ascender - slot->bitmap_top;
  for (uint32_t row = 0; row < bitmap.rows; ++row) {
    const uint8_t* bits = bitmap.buffer + static_cast<ptrdiff_t>(row) * bitmap.pitch;
    for (uint32_t column = 0; column < bitmap.width; ++column) {
      if ((bits[column / 8] & (0x80 >> (column % 8))) != 0) {
        glyph.Set(border + left + static_cast<int32_t>(column), top + static_cast<int32_t>(row), style.ink);
      }
    }
  }
  if (border != 0) {
    glyph.Outline(style.outline);
  }
  return glyph;
}
