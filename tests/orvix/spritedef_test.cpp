#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "render_helpers.h"

using namespace render_test;

namespace {

// Loads sheet.bmp cut into 16 by 16 tiles; prefixed to most bodies, it makes sprites without a
// TILEMAP line draw from tilemap 0.
const char kSheetLine[] = "LOAD_TILEMAP sheet.bmp 16 16 0\n";

// Sprite definition files and the 64 by 32 sheet of 16 by 16 tiles they
// name, each tile in its own colour and tile 6 magenta on its left half.
class SpriteDefTest : public RendererTest {
 protected:
  // Each test starts with a fresh sheet on disk, so a test may reload it and expect the same
  // pixels.
  void SetUp() override {
    RendererTest::SetUp();
    WriteBmp("sheet.bmp", 64, 32, [](int x, int y) {
      // Tiles are numbered row by row, four to a row: pixel (40, 20) is in row 20 / 16 = 1 and
      // column 40 / 16 = 2, so it is tile 1 * 4 + 2 = 6.
      const unsigned tile = static_cast<unsigned>(y / 16 * 4 + x / 16);
      // Tile 6 spans x 32 to 47, so its magenta half is x 32 to 39, which tile-relative is columns
      // 0 to 7.
      return tile == 6 && x % 16 < 8 ? kMagenta : TileColour(tile);
    });
  }

  // Returns whether the renderer parsed the whole file; whatever was registered before a failure
  // stays registered.
  bool Load(const std::string& text) {
    WriteFileText("test.def", text);
    return renderer.LoadSpriteDef("test.def");
  }

  // Copies the first frameCount entries of the named type's frames, so the result can be compared
  // with a vector literal.
  std::vector<int> Frames(const char* name) {
    std::vector<int> frames;
    const Orvix::SpriteType* type = renderer.GetSpriteType(name);
    // A missing type gives {-1}, which no frame list the parser builds can equal, so it is told
    // apart from a sprite with no frames.
    if (type == nullptr) return {-1};
    for (int i = 0; i < type->frameCount; ++i) frames.push_back(type->frames[i]);
    return frames;
  }
};

}  // namespace

TEST_F(SpriteDefTest, ASpriteNamesItsTilemapAndFrames) {
  // Two sheet lines give tilemaps 0 and 1, and frame numbers continue across the animation's
  // lines.
  ASSERT_TRUE(Load(std::string(kSheetLine) + kSheetLine +
                   "SPRITE Aveth {\n"
                   "  TILEMAP 1\n"
                   "  ANIMATION {\n"
                   "    0 1 2\n"
                   "    3\n"
                   "  }\n"
                   "}\n"));
  EXPECT_EQ(renderer.GetNumTilemaps(), 2);
  const Orvix::SpriteType* aveth = renderer.GetSpriteType("Aveth");
  ASSERT_NE(aveth, nullptr);
  EXPECT_EQ(aveth->tilemap, 1);
  EXPECT_EQ(Frames("Aveth"), (std::vector<int>{0, 1, 2, 3}));
  // Lookup is case-sensitive, so "aveth" finds nothing.
  EXPECT_EQ(renderer.GetSpriteType("aveth"), nullptr);
  EXPECT_EQ(renderer.GetSpriteType("Missing"), nullptr);
}

TEST_F(SpriteDefTest, TokenRulesOfTheFormat) {
  struct Case {
    const char* what;
    const char* body;
    std::vector<int> frames;
  };
  // Frame numbers wrap modulo 256: 300 - 256 = 44 and 256 gives 0, while 255 stays. In the brace
  // case, "{x" and "{9" read as plain braces, so 9 adds no frame, and "}}" closes only the
  // animation.
  const Case cases[] = {
      {"lower-case keywords", "sprite A { tilemap 0 animation { 4 5 } }\n", {4, 5}},
      {"commas separate tokens", "SPRITE A { ANIMATION { 4, 5,6 ,7 } }\n", {4, 5, 6, 7}},
      {"300 is stored as 44", "SPRITE A { ANIMATION { 300 256 255 } }\n", {44, 0, 255}},
      {"a comment token ends its line", "// a sprite\nSPRITE A { ANIMATION { 1 // 2 3\n 4 } }\n", {1, 4}},
      {"a number followed by slashes reads as the number",
       "SPRITE A { ANIMATION { 1 2//three\n 3 } }\n",
       {1, 2, 3}},
      {"the rest of a brace token is ignored", "SPRITE A {x ANIMATION {9 1 2 }} }\n", {1, 2}},
      {"blank lines and tabs", "\n\n\tSPRITE\tA\t{\n\n ANIMATION { 8 }\n\t}\n", {8}},
      {"a second animation starts the frames over",
       "SPRITE A { ANIMATION { 1 2 3 } ANIMATION { 9 } }\n",
       {9}},
      {"no final line break", "SPRITE A { ANIMATION { 1 2 } }", {1, 2}},
      {"Windows line breaks", "SPRITE A {\r\n ANIMATION {\r\n 1 2\r\n }\r\n}\r\n", {1, 2}},
  };
  for (const Case& c : cases) {
    // Clearing returns every record to the pool, so each case can define "A" again without the
    // duplicate refusal.
    renderer.ClearSpriteTypeList();
    EXPECT_TRUE(Load(std::string(kSheetLine) + c.body)) << c.what << "\n" << log.Text();
    EXPECT_EQ(Frames("A"), c.frames) << c.what;
    // Exactly one record is in use after each case, which also shows the clear before it freed the
    // previous case's record.
    EXPECT_EQ(renderer.SpriteTypesInUse(), 1u) << c.what;
  }
}

TEST_F(SpriteDefTest, ALastLineBreakChangesNothing) {
  // The closing brace ends the file with no line break after it.
  const std::string body = std::string(kSheetLine) + "SPRITE A { ANIMATION { 1 2 }\n}";
  ASSERT_TRUE(Load(body));
  const std::vector<int> without = Frames("A");
  renderer.ClearSpriteTypeList();
  ASSERT_TRUE(Load(body + "\n"));
  EXPECT_EQ(Frames("A"), without);
  EXPECT_EQ(without, (std::vector<int>{1, 2}));
}

TEST_F(SpriteDefTest, ANameEndingItsLineKeepsTheLineBreak) {
  ASSERT_TRUE(Load(std::string(kSheetLine) + "SPRITE Aveth\n{ ANIMATION { 1 } }\n"));
  EXPECT_EQ(renderer.GetSpriteType("Aveth"), nullptr);
  // The name token runs up to the space or brace after it, so a name that ends its line keeps the
  // '\n' in its key.
  EXPECT_NE(renderer.GetSpriteType("Aveth\n"), nullptr);
}

TEST_F(SpriteDefTest, TheFirstOfTwoSpritesOfOneNameIsKept) {
  ASSERT_TRUE(Load(std::string(kSheetLine) + "SPRITE Bat { ANIMATION { 1 } }\n"
                                             "SPRITE Bat { ANIMATION { 2 } }\n"));
  EXPECT_EQ(Frames("Bat"), (std::vector<int>{1}));
  // The refused duplicate is not left holding a pool record.
  EXPECT_EQ(renderer.SpriteTypesInUse(), 1u);  // the refused record went back to the pool
  EXPECT_TRUE(log.Contains("Sprite 'Bat' is already defined"));
}

TEST_F(SpriteDefTest, SyntaxErrorsStopParsingWithTheirMessages) {
  struct Case {
    const char* body;
    const char* message;
  };
  const Case cases[] = {
      {"SPRITE A { ANIMATION { 1 } }\nBOGUS x\n", "Error (test.def, line 3): Unknown keyword 'BOGUS'"},
      {"SPRITE A { ANIMATION { 1 } }\nTILEMAP 0\n", "Error (test.def, line 3): Unknown keyword 'TILEMAP'"},
      {"SPRITE A (\n", "Error (test.def, line 2): Sprite definitions must be enclosed in curly braces"},
      {"SPRITE A { ANIMATION 1 }\n",
       "Error (test.def, line 2): Animation definitions must be enclosed in curly braces"},
      {"SPRITE A {\n ANIMATION\n { 1 } }\n",
       "Error (test.def, line 3): Unknown keyword in sprite def: 'ANIMATION\n'"},
      {"SPRITE A { FRAMES { 1 } }\n", "Error (test.def, line 2): Unknown keyword in sprite def: 'FRAMES'"},
  };
  for (const Case& c : cases) {
    renderer.ClearSpriteTypeList();
    // A capture made per case sees only that case's messages, not those of earlier cases.
    LogCapture caseLog;
    EXPECT_FALSE(Load(std::string(kSheetLine) + c.body)) << c.body;
    const std::string text = caseLog.Text();
    EXPECT_NE(text.find(c.message), std::string::npos) << text;
    // Every syntax error is followed by the same general failure line naming the file.
    EXPECT_NE(text.find("*** ERROR: Failed to parse test.def"), std::string::npos) << text;
  }
}

// A sheet that cannot be loaded keeps its number: the sprites of the sheets
// after it are drawn as before, and only its own sprites draw nothing.
TEST_F(SpriteDefTest, AMissingSheetLeavesOnlyItsOwnSpritesUndrawn) {
  // One sheet file is absent and the other asks for tiles 0 pixels wide; the renderer loads
  // neither.
  for (const char* missing : {"LOAD_TILEMAP missing.bmp 16 16 0\n", "LOAD_TILEMAP sheet.bmp 0 16 0\n"}) {
    // Tilemaps are not cleared with the sprite types, so the tilemap count grows across the two
    // cases.
    renderer.ClearSpriteTypeList();
    LogCapture caseLog;
    // Read anew in each case because the earlier case's two tilemaps are still counted.
    const int first = renderer.GetNumTilemaps();
    // Lost uses the number of the failed sheet and Kept that of kSheetLine after it, showing the
    // failed sheet still took its number.
    ASSERT_TRUE(Load(std::string(missing) + kSheetLine + "SPRITE Lost { TILEMAP " + std::to_string(first) +
                     " ANIMATION { 5 } }\nSPRITE Kept { TILEMAP " + std::to_string(first + 1) +
                     " ANIMATION { 5 } }\n"))
        << missing;
    EXPECT_NE(caseLog.Text().find("; the sprites drawn from it are not drawn"), std::string::npos)
        << caseLog.Text();
    EXPECT_EQ(renderer.GetNumTilemaps(), first + 2);
    // The failed sheet's number holds no tilemap.
    EXPECT_EQ(renderer.GetTilemap(first), nullptr);
    renderer.DrawSprite(renderer.GetSpriteType("Lost"), 0, 0, 0, -1, -1);
    EXPECT_EQ(PixelAt(0, 0), Colour(kBlack)) << missing;
    renderer.DrawSprite(renderer.GetSpriteType("Kept"), 0, 0, 0, -1, -1);
    EXPECT_EQ(PixelAt(0, 0), Colour(TileColour(5))) << missing;
    // Restores the black screen so the next case's check of pixel (0, 0) is not fooled by this
    // one's Kept drawing.
    renderer.ClearScreen();
  }
}

TEST_F(SpriteDefTest, WhatCameBeforeAnErrorStaysAndTheOpenSpriteIsReturned) {
  // "oops" is no keyword inside a sprite, so parsing stops in Open's definition and Never is never
  // read.
  EXPECT_FALSE(Load(std::string(kSheetLine) + "SPRITE Done { ANIMATION { 3 } }\n"
                                              "SPRITE Open { ANIMATION { 1 } oops }\n"
                                              "SPRITE Never { ANIMATION { 2 } }\n"));
  EXPECT_EQ(Frames("Done"), (std::vector<int>{3}));
  EXPECT_EQ(renderer.GetSpriteType("Open"), nullptr);
  EXPECT_EQ(renderer.GetSpriteType("Never"), nullptr);
  EXPECT_EQ(renderer.GetNumTilemaps(), 1);
  // Only Done holds a record: the open sprite's record went back to the pool when parsing stopped.
  EXPECT_EQ(renderer.SpriteTypesInUse(), 1u);
}

TEST_F(SpriteDefTest, AFileEndingInsideASpriteIsNoErrorButRegistersNothing) {
  // The file ends before the sprite's closing brace, so nothing reports an error.
  EXPECT_TRUE(Load(std::string(kSheetLine) + "SPRITE Open { ANIMATION { 1 }\n"));
  EXPECT_EQ(renderer.GetSpriteType("Open"), nullptr);
  // No record stays in use, so the unfinished sprite's record was returned too.
  EXPECT_EQ(renderer.SpriteTypesInUse(), 0u);
}

TEST_F(SpriteDefTest, LimitsOfTheFormatAreSyntaxErrors) {
  const std::string longestName(31, 'N');
  // Its length is 123 + 4 = 127, the longest path the format accepts.
  const std::string longestPath(123, 'p');  // plus ".bmp": 127 characters
  struct Case {
    std::string body;
    bool ok;
    const char* message;
  };
  // Frames 0 to 63 make exactly 64, the most one animation holds; appending " 64" makes 65.
  std::string sixtyFourFrames = "SPRITE A { ANIMATION {";
  for (int i = 0; i < 64; ++i) sixtyFourFrames += " " + std::to_string(i);
  const std::string sixtyFiveFrames = sixtyFourFrames + " 64 } }\n";
  sixtyFourFrames += " } }\n";
  // An empty expected message matches any log, so cases with "" check only the parse result.
  const Case cases[] = {
      {"SPRITE " + longestName + " { ANIMATION { 1 } }\n", true, ""},
      {"SPRITE " + longestName + "N { ANIMATION { 1 } }\n", false, "Sprite name longer than 31 characters"},
      // A path it may hold: the sheet is missing, which is no syntax error.
      {"LOAD_TILEMAP " + longestPath + ".bmp 16 16 0\n", true, "Failed to load tilemap  "},
      {"LOAD_TILEMAP " + longestPath + "p.bmp 16 16 0\n", false, "Tilemap path longer than 127 characters"},
      {sixtyFourFrames, true, ""},
      {sixtyFiveFrames, false, "Animation of sprite 'A' has more than 64 frames"},
  };
  for (const Case& c : cases) {
    renderer.ClearSpriteTypeList();
    LogCapture caseLog;
    EXPECT_EQ(Load(std::string(kSheetLine) + c.body), c.ok) << c.body;
    EXPECT_NE(caseLog.Text().find(c.message), std::string::npos) << caseLog.Text();
  }
  // Only this load starts without kSheetLine, so the sprite has no tilemap.
  renderer.ClearSpriteTypeList();
  // A sprite with an empty body and the longest name still registers.
  EXPECT_TRUE(Load("SPRITE " + longestName + " { }\n"));
  EXPECT_NE(renderer.GetSpriteType(longestName.c_str()), nullptr);
}

TEST_F(SpriteDefTest, MoreSpritesThanThePoolHoldsIsASyntaxError) {
  std::string body;
  for (int i = 0; i <= TestRenderer::kSpriteTypes; ++i) body += "SPRITE S" + std::to_string(i) + " { }\n";
  EXPECT_FALSE(Load(body));
  EXPECT_TRUE(log.Contains("Error (test.def, line 65): No sprite type left in the pool")) << log.Text();
  EXPECT_NE(renderer.GetSpriteType("S63"), nullptr);
  EXPECT_EQ(renderer.GetSpriteType("S64"), nullptr);
}

TEST_F(SpriteDefTest, AFileThatCannotBeOpenedFailsSilently) {
  // Created after the renderer started, so it sees only what the failed load logs.
  LogCapture afterStart;  // the renderer's start logs its window
  EXPECT_FALSE(renderer.LoadSpriteDef("absent.def"));
  EXPECT_EQ(afterStart.Text(), "");
}

TEST_F(SpriteDefTest, ClearingForgetsNamesSoTheFileLoadsAgain) {
  const std::string body = std::string(kSheetLine) + "SPRITE A { ANIMATION { 5 } }\n";
  ASSERT_TRUE(Load(body));
  renderer.ClearSpriteTypeList();
  EXPECT_EQ(renderer.GetSpriteType("A"), nullptr);
  EXPECT_EQ(renderer.SpriteTypesInUse(), 0u);
  ASSERT_TRUE(Load(body));
  EXPECT_EQ(Frames("A"), (std::vector<int>{5}));
}

TEST_F(SpriteDefTest, NewAndDeleteSpriteType) {
  Orvix::SpriteType* made = renderer.NewSpriteType();
  ASSERT_NE(made, nullptr);
  // A fresh record has no frames, and it is not yet registered under any name.
  EXPECT_EQ(made->frameCount, 0);  // the pool was cleared with zeros
  made->frameCount = 1;
  made->frames[0] = 3;
  ASSERT_TRUE(renderer.RegisterSpriteType("Made", made));
  // A second registration under the same name is refused, even for the same record.
  EXPECT_FALSE(renderer.RegisterSpriteType("Made", made));
  EXPECT_EQ(renderer.GetSpriteType("Made"), made);
  // Deleting a registered record also drops its name and returns it to the pool.
  EXPECT_TRUE(renderer.DeleteSpriteType(made));
  EXPECT_EQ(renderer.GetSpriteType("Made"), nullptr);
  EXPECT_EQ(renderer.SpriteTypesInUse(), 0u);
}

// The two trailing arguments of DrawSprite limit the drawn height, then the width; -1 draws the
// whole 16 pixels.
TEST_F(SpriteDefTest, DrawSpriteClipsHeightThenWidth) {
  ASSERT_TRUE(Load(std::string(kSheetLine) + "SPRITE A { ANIMATION { 5 6 } }\n"));
  Orvix::SpriteType* type = renderer.GetSpriteType("A");
  ASSERT_NE(type, nullptr);
  const Uint32 tile5 = Colour(TileColour(5));

  renderer.DrawSprite(type, 0, 0, 0, -1, -1);
  EXPECT_EQ(PixelAt(0, 0), tile5);
  EXPECT_EQ(PixelAt(15, 15), tile5);
  EXPECT_EQ(PixelAt(16, 16), Colour(kBlack));

  // Width 8 draws columns 32 to 39 of the 16-pixel tile, so column 40 stays black.
  renderer.DrawSprite(type, 0, 32, 0, -1, 8);  // left half
  EXPECT_EQ(PixelAt(32, 15), tile5);
  EXPECT_EQ(PixelAt(39, 15), tile5);
  EXPECT_EQ(PixelAt(40, 0), Colour(kBlack));

  // Height 8 draws rows 32 to 39, so row 40 stays black.
  renderer.DrawSprite(type, 0, 0, 32, 8, -1);  // top half
  EXPECT_EQ(PixelAt(15, 39), tile5);
  EXPECT_EQ(PixelAt(0, 40), Colour(kBlack));

  // Covers x and y 32 to 47; the limits of 100 are cut down to the tile's 16 pixels.
  renderer.DrawSprite(type, 0, 32, 32, 100, 100);  // a limit beyond the tile is the tile
  EXPECT_EQ(PixelAt(47, 47), tile5);
  EXPECT_EQ(PixelAt(48, 48), Colour(kBlack));
}

TEST_F(SpriteDefTest, DrawSpriteLeavesMagentaTransparentAndIgnoresFramesOutsideTheType) {
  ASSERT_TRUE(Load(std::string(kSheetLine) +
                   "SPRITE A { ANIMATION { 5 6 } }\nSPRITE Far { TILEMAP 9 ANIMATION { 1 } }\n"));
  Orvix::SpriteType* type = renderer.GetSpriteType("A");
  FillScreen(kGrey);
  // Frame 2 and frame -1 lie outside A's two frames, Far names tilemap 9 that was never loaded,
  // and a null type has nothing to draw: none of the four calls may touch the grey screen.
  renderer.DrawSprite(type, 2, 0, 0, -1, -1);
  renderer.DrawSprite(type, -1, 0, 0, -1, -1);
  renderer.DrawSprite(renderer.GetSpriteType("Far"), 0, 0, 0, -1, -1);
  renderer.DrawSprite(nullptr, 0, 0, 0, -1, -1);
  EXPECT_TRUE(ScreenIs(kGrey));

  // Frame 1 is tile 6, whose left half is magenta in the sheet.
  renderer.DrawSprite(type, 1, 0, 0, -1, -1);
  // Column 7 is in tile 6's magenta half, so the grey below shows through; column 8 is past it and
  // takes the tile's colour.
  EXPECT_EQ(PixelAt(7, 7), Colour(kGrey));
  EXPECT_EQ(PixelAt(8, 7), Colour(TileColour(6)));
}

TEST_F(SpriteDefTest, RenderFlagsGateOnlyTheirOwnKindOfDrawing) {
  ASSERT_TRUE(Load(std::string(kSheetLine) + "SPRITE A { ANIMATION { 1 } }\n"));
  WriteSolidBmp("image.bmp", 4, 4, kGrey);
  Orvix::Image* image = renderer.LoadImageA("image.bmp");
  Orvix::SpriteType* sprite = renderer.GetSpriteType("A");
  ASSERT_TRUE(image && sprite);
  // Draws a sprite at x 0, tile 2 of tilemap 0 at x 20 and the grey image at x 40, after clearing
  // the screen to black.
  auto drawAll = [&] {
    renderer.ClearScreen();
    renderer.DrawSprite(sprite, 0, 0, 0, -1, -1);
    renderer.DrawTile(0, 2, 20, 0);
    renderer.DrawImage(image, 40, 0);
  };
  struct Case {
    bool sprites, tiles;
  };
  // All four combinations of the two flags, so each flag is shown to affect only its own kind of
  // drawing.
  for (const Case c : {Case{false, true}, Case{true, false}, Case{false, false}, Case{true, true}}) {
    renderer.RenderSprites(c.sprites);
    renderer.RenderTiles(c.tiles);
    drawAll();
    EXPECT_EQ(PixelAt(0, 0), Colour(c.sprites ? TileColour(1) : kBlack));
    EXPECT_EQ(PixelAt(20, 0), Colour(c.tiles ? TileColour(2) : kBlack));
    // Images are drawn whatever the two flags say.
    EXPECT_EQ(PixelAt(40, 0), Colour(kGrey));
  }
}
