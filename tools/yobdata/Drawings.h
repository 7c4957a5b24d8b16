#pragma once

#include <string>
#include <vector>

#include "tools/yobdata/FontRasteriser.h"
#include "tools/yobdata/Manifest.h"
#include "tools/yobdata/PageTexts.h"
#include "tools/yobdata/Picture.h"

// The pictures of the global archive drawn by code: one recipe per family
// of the manifest. Texts on buttons, captions and labels are set in the
// DejaVu glyphs of the two rasterisers given.
class Drawings {
 public:
  // False (with the reason) when the DejaVu fonts cannot be opened.
  bool Open(std::string& failure);

  // The picture of a graphic entry of any family but "glyph".
  Picture Draw(const manifest::Entry& entry) const;
  // The alpha map of an alpha entry as a grey picture: the opacity of each
  // pixel in all three channels. A button's mask is the shape of the
  // button's picture of the same name.
  Picture DrawMask(const manifest::Entry& entry) const;

  // The words a picture shows, from the table of the game's captions,
  // titles and faces ("mnbtexitC" reads "EXIT"); a name the table lacks
  // throws std::invalid_argument, which fails the data build.
  static std::string TextOf(const std::string& name);
  // Words set as a title, in the titles' face on the key colour.
  Picture Title(const std::string& words) const;
  // The width of the text in the labels' font (0 before Open).
  int32_t LabelWidth(const std::string& text) const { return TextWidth(small, text); }
  // The extension panel's displays, by the top of each in the panel's
  // right end ("IBXR"), and where its name is written.
  struct DisplayLabel {
    const char* words;
    int32_t top;  // the display's
    bool below;   // the name under the display, else above it
  };
  static const std::vector<DisplayLabel>& DisplayLabels();
  // Text in the rasteriser's glyphs, its left edge at x and its top at y;
  // answers the width drawn.
  static int32_t DrawText(Picture& picture, const FontRasteriser& font, int32_t x, int32_t y, const std::string& text);
  static int32_t TextWidth(const FontRasteriser& font, const std::string& text);
  // Words set into lines no wider than room, each line as full as it goes
  // (and ended by a sentence's end when asked). Throws std::logic_error,
  // naming the picture, for a word wider than room.
  static std::vector<std::string> FillLines(const FontRasteriser& font, const std::string& words, int32_t room,
                                            const std::string& name, bool sentenceEndsLine = false);

  // A tip's picture in the chat box: the words of the season level's tip
  // it shows (see levels::TipsShownAs), or its level and number for a tip
  // no level shows; a red pointer at the right when a click on it scrolls
  // the view to the tip's place.
  struct TipLayout {
    std::vector<std::string> lines;  // none for a tip no level shows
    int32_t left = 0;
    int32_t top = 0;
    int32_t lineHeight = 0;
    bool points = false;
  };
  // Throws std::logic_error when the words do not fit the picture, which
  // fails the data build.
  TipLayout LayTip(const manifest::Entry& entry) const;

  // Where a page text is drawn, in the layout: the box its words fill in
  // their face (0 before Open).
  struct Box {
    int32_t left;
    int32_t top;
    int32_t width;
    int32_t height;
  };
  Box PlacedBox(const page_texts::Text& text) const;
  // The width and line height of words in the labels' or the titles' face.
  int32_t WidthIn(page_texts::Face face, const std::string& text) const;
  int32_t LineHeightOf(page_texts::Face face) const;

 private:
  Picture Background(const manifest::Entry& entry) const;
  Picture Panel(const manifest::Entry& entry, uint32_t colour, bool raised) const;
  Picture Button(const manifest::Entry& entry) const;
  Picture Caption(const manifest::Entry& entry) const;
  Picture ListPart(const manifest::Entry& entry) const;
  Picture Effect(const manifest::Entry& entry) const;
  Picture Small(const manifest::Entry& entry) const;
  Picture Icon(const manifest::Entry& entry) const;
  Picture Tip(const manifest::Entry& entry) const;
  // The pub page's beer slider: a track of amber that darkens towards the
  // dearer rounds, a tick at each price, and the handle the slider moves
  // along it; and the round bell, a brass bell on a button face.
  Picture BeerSlider(const manifest::Entry& entry) const;
  Picture Bell(const manifest::Entry& entry) const;
  // The sliding panels' pieces: a light bar that shows when the panel is
  // closed, a steel frame and a black inside (a press on black does not
  // slide the panel); and the timer's clock picture.
  Picture PanelFrame(const manifest::Entry& entry) const;
  Picture Clock(const manifest::Entry& entry) const;
  // The season page's labels of a level: its name in ink on the key, and
  // its information (or a part of its briefing) on a dark card.
  Picture LevelLabel(const manifest::Entry& entry) const;
  Picture ObjectiveRow(const manifest::Entry& entry) const;
  // The in-game mouse pointer's frames, each drawn with its point where the
  // frame's offset puts the pointer's position.
  Picture Pointer(const manifest::Entry& entry) const;
  // The menus' masks: a page header's plate with its title (the season's
  // with its town map), and the menu bar's column with a plate and the word
  // of each button.
  Picture HeaderMask(const manifest::Entry& entry) const;
  Picture ColumnMask(const manifest::Entry& entry) const;
  // The options page's tracks, boxes and labels drawn into its header mask.
  void OptionsControls(Picture& mask, const page_texts::PagePicture& page) const;
  // A statistics base picture: the result's title, a paper well under each
  // value row and the row's label beside it.
  Picture StatisticsBase(const manifest::Entry& entry) const;
  // Text drawn into a mask: the ink at one opacity, the outline at another.
  void MaskText(Picture& mask, const FontRasteriser& font, int32_t x, int32_t y, const std::string& text,
                int32_t inkOpacity, int32_t outlineOpacity) const;

  FontRasteriser large;  // captions and titles
  FontRasteriser narrow;  // words too long for a row in the large letters
  FontRasteriser small;  // labels
  FontRasteriser tiny;   // black capitals for labels 7 pixels high
};
