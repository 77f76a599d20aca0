// The art compiler's picture files: palettes, pictures, compositions and the
// operations of a layer, and the errors a person editing them sees.
#include "picture_library.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/common/temp_dir.h"

using ArtC::PictureLibrary;
using ImageKit::Image;
using ImageKit::kMagenta;
using ImageKit::Rgb;

namespace {

// The three colours the palette below defines, under the same values, so a resolved pixel can be
// compared with the colour its palette letter names.
constexpr Rgb kRed{200, 0, 0};
constexpr Rgb kBlue{0, 0, 200};
constexpr Rgb kInk{1, 2, 3};

// Each palette line gives a letter, its red, green and blue values and a name; the first line
// starts with "#".
const char kPalette[] = "# test colours\nr 200 0 0 red\nb 0 0 200 blue\nk 1 2 3 ink\n";

// A library read from `text` (with the palette above), or the error.
struct Loaded {
  // False with the loader's message in error when LoadFile rejects the text.
  bool ok;
  std::string error;
};

Loaded Load(PictureLibrary& library, const std::string& text) {
  WriteFileText("colours.txt", kPalette);
  WriteFileText("test.px", "palette colours.txt\n" + text);
  Loaded result;
  result.ok = library.LoadFile("test.px", &result.error);
  return result;
}

// Records a failure but returns an empty Image when the layer does not resolve, so the test goes
// on to its other checks.
Image Must(const PictureLibrary& library, const std::string& layer) {
  std::string error;
  std::optional<Image> image = library.Resolve(layer, &error);
  EXPECT_TRUE(image.has_value()) << layer << ": " << error;
  return image.value_or(Image());
}

}  // namespace

TEST(ArtPictures, ReadsRowsThroughThePalette) {
  ScopedTempDir dir;
  PictureLibrary library;
  // "." is not in the palette and reads as magenta, the transparent colour checked at (1, 0).
  ASSERT_TRUE(Load(library, "picture p 3 2\nr.b\n bbr \n").ok);  // white space around a row is ignored
  const Image p = Must(library, "p");
  ASSERT_EQ(p.Width(), 3);
  ASSERT_EQ(p.Height(), 2);
  EXPECT_EQ(p.At(0, 0), kRed);
  EXPECT_EQ(p.At(1, 0), kMagenta);
  EXPECT_EQ(p.At(2, 0), kBlue);
  EXPECT_EQ(p.At(2, 1), kRed);
}

TEST(ArtPictures, LayerOperations) {
  ScopedTempDir dir;
  PictureLibrary library;
  ASSERT_TRUE(Load(library,
                   "recolour swap r>b\n"
                   "ink edge k\n"
                   "picture p 2 2\nrb\n..\n"
                   "picture square 3 3\nrrr\nrrr\nrrr\n"
                   "picture corner 3 3\n...\n.rr\n.rr\n"
                   "picture both = p + p/flipy\n")
                  .ok);
  EXPECT_EQ(Must(library, "p/flipx").At(0, 0), kBlue);
  EXPECT_EQ(Must(library, "p/flipy").At(0, 1), kRed);
  EXPECT_EQ(Must(library, "p/rot90").At(1, 0), kRed);  // the left column turns to the top row
  EXPECT_EQ(Must(library, "p/rot90").At(1, 1), kBlue);
  // Half a turn moves the red top-left pixel of p to the bottom-right.
  EXPECT_EQ(Must(library, "p/rot180").At(1, 1), kRed);
  EXPECT_EQ(Must(library, "p/rot270").At(0, 1), kRed);
  EXPECT_EQ(Must(library, "p/map:swap").At(0, 0), kBlue);
  // x2 turns each pixel into a 2 x 2 block: width 2 becomes 4, and (1, 1) still lies in the red
  // block from (0, 0).
  EXPECT_EQ(Must(library, "p/x2").Width(), 4);
  EXPECT_EQ(Must(library, "p/x2").At(1, 1), kRed);
  EXPECT_EQ(Must(library, "p/x16").Width(), 32);  // the desktop icons' largest step
  // With x3 the red block covers x and y 0 to 2, so (2, 2) is red and (3, 0) is the first pixel of
  // the blue block.
  EXPECT_EQ(Must(library, "p/x3").At(2, 2), kRed);
  EXPECT_EQ(Must(library, "p/x3").At(3, 0), kBlue);
  // pad:1 adds one pixel on each side: width 2 + 1 + 1 = 4, and the old (0, 0) moves to (1, 1).
  EXPECT_EQ(Must(library, "p/pad:1").Width(), 4);
  EXPECT_EQ(Must(library, "p/pad:1").At(1, 1), kRed);
  // shift:1:0 moves the picture one pixel right; the column it leaves at x 0 is transparent.
  EXPECT_EQ(Must(library, "p/shift:1:0").At(1, 0), kRed);
  EXPECT_EQ(Must(library, "p/shift:1:0").At(0, 0), kMagenta);
  // keep:corner keeps square's pixels only where corner is not transparent, so the top row and
  // left column turn magenta.
  const Image kept = Must(library, "square/keep:corner");
  EXPECT_EQ(kept.At(0, 0), kMagenta);
  EXPECT_EQ(kept.At(2, 2), kRed);
  const Image outlined = Must(library, "square/keep:corner/outline:edge");
  EXPECT_EQ(outlined.At(1, 1), kInk);  // next to the transparent corner
  EXPECT_EQ(outlined.At(2, 2), kRed);  // the picture's own border is not an edge
  // p/flipy has red at (0, 1), where p is transparent, so the layered result is red in both rows
  // of the left column.
  const Image both = Must(library, "both");
  EXPECT_EQ(both.At(0, 1), kRed);  // the second layer shows where the first is transparent
  EXPECT_EQ(both.At(0, 0), kRed);
}

TEST(ArtPictures, MistakesAreReportedWithFileAndLine) {
  struct Case {
    const char* text;
    const char* message;
  };
  const Case cases[] = {
      {"picture p 3 1\nrb\n", "test.px:3: row has 2 pixels"},
      {"picture p 2 1\nrz\n", "test.px:3: colour 'z' is not in the palette"},
      {"picture p 1 1\nr\npicture p 1 1\nb\n", "test.px:4: picture \"p\" is defined twice"},
      {"picture p 1 2\nr\n", "test.px:3: picture \"p\" ends early"},
      {"pictur p 1 1\n", "test.px:2: unknown statement"},
      {"recolour x r>q\n", "test.px:2: recolour swap \"r>q\""},
      {"picture q = missing/flipx\n", "test.px:2: unknown picture \"missing\""},
      {"picture p 1 1\nr\npicture q = p/spin\n", "test.px:4: unknown operation \"spin\""},
      {"picture p 1 1\nr\npicture q = p/map:none\n", "test.px:4: unknown recolour \"none\""},
      {"picture p 1 1\nr\npicture q = p/x17\n", "test.px:4: expected x<2 to 16>, got \"x17\""},
      {"picture p 1 1\nr\npicture q = p/x1\n", "test.px:4: expected x<2 to 16>, got \"x1\""},
  };
  for (const Case& c : cases) {
    // A fresh folder and library each case, so one case's files and pictures cannot reach the
    // next.
    ScopedTempDir dir;
    PictureLibrary library;
    const Loaded loaded = Load(library, c.text);
    EXPECT_FALSE(loaded.ok) << c.text;
    EXPECT_NE(loaded.error.find(c.message), std::string::npos) << "got: " << loaded.error;
  }
}
