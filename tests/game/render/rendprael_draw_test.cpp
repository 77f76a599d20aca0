// The game renderer's room, doors and text, read back from the screen.
#include <string>

#include "game/sound/mixer.h"
#include "game/sound/sound.h"
#include "tests/game/render/rendprael_fixtures.h"
#include "tests/game/sound/sound_fixtures.h"

namespace rendprael_test {
namespace {

// A world whose cells all differ within a room and from room to room, so
// that every drawn tile tells where it came from.
class PraelRoom : public PraelRendererTest {
 protected:
  // Only rooms x 0 to 9 and y 4 to 7 are filled, each with 16 columns and 11 rows; every other
  // room stays tile 0.
  void SetUp() override {
    PraelRendererTest::SetUp();
    for (int roomY = 4; roomY <= 7; ++roomY) {
      for (int roomX = 0; roomX <= 9; ++roomX) {
        for (int row = 0; row < 11; ++row) {
          for (int column = 0; column < 16; ++column) {
            map.Cell(roomX, roomY, column, row) = CellValue(roomX, roomY, column, row);
          }
        }
      }
    }
    // The renderer draws from its loaded copy of the file, so any later edit to map has to be
    // written and loaded again, as the redraw test does.
    map.Write("world.wmap");
    ASSERT_TRUE(renderer->LoadMap("world.wmap"));
    renderer->ClearScreen();
  }
  // For example, room (7, 6) at column 0, row 0 gives 7 * 7 + 6 * 3 = 67, and row 2 of that column
  // gives 32 + 67 = 99.
  static uint8_t CellValue(int roomX, int roomY, int column, int row) {
    return static_cast<uint8_t>((row * 16 + column + roomX * 7 + roomY * 3) % 256);
  }
  // The screen pixel shows cell (column, row) of room (roomX, roomY).
  bool ShowsCell(int x, int y, int roomX, int roomY, int column, int row) {
    return ShowsTile(x, y, CellValue(roomX, roomY, column, row));
  }

  MapFile map;
};

// The room area starts at screen y 128, and its tiles are 32 pixels square. Sixteen columns fill
// the 512-pixel width, and 11 rows reach down to y 480. Both corners of every tile are checked.
TEST_F(PraelRoom, DrawsEveryCellOfTheRoomAtItsPixels) {
  renderer->DrawRoom(7, 6, 0.0f, 0.0f);
  for (int row = 0; row < 11; ++row) {
    for (int column = 0; column < 16; ++column) {
      const int left = column * 32;
      const int top = 128 + row * 32;
      EXPECT_TRUE(ShowsCell(left, top, 7, 6, column, row)) << column << ", " << row;
      EXPECT_TRUE(ShowsCell(left + 31, top + 31, 7, 6, column, row)) << column << ", " << row;
    }
  }
}

// A scroll of 0.5 is exactly 8 of the 16 columns, so no pixel offset is left over. Pixel 256
// starts room (8, 6), and the right edge shows that room's column 7.
TEST_F(PraelRoom, HalfRoomScrollStartsAtColumnEightWithoutOffset) {
  renderer->DrawRoom(7, 6, 0.5f, 0.0f);
  EXPECT_TRUE(ShowsCell(0, 128, 7, 6, 8, 0));
  EXPECT_TRUE(ShowsCell(31, 128, 7, 6, 8, 0));
  EXPECT_TRUE(ShowsCell(32, 128, 7, 6, 9, 0));
  EXPECT_TRUE(ShowsCell(255, 479, 7, 6, 15, 10));
  EXPECT_TRUE(ShowsCell(256, 128, 8, 6, 0, 0));
  EXPECT_TRUE(ShowsCell(511, 479, 8, 6, 7, 10));
}

// Here 1/64 of the 512-pixel room width is 8 pixels. Column 0 now covers x 0 to 23, column 15 ends
// at 503, and room (8, 6)'s column 0 starts at 504.
TEST_F(PraelRoom, FractionalScrollShiftsByPixelsAndTheRingFillsTheEdges) {
  // A quarter tile to the right: the room's cells move 8 pixels left and the
  // next room's first column shows in the last 8 pixels.
  renderer->DrawRoom(7, 6, 1.0f / 64.0f, 0.0f);
  EXPECT_TRUE(ShowsCell(0, 200, 7, 6, 0, 2));
  EXPECT_TRUE(ShowsCell(23, 200, 7, 6, 0, 2));
  EXPECT_TRUE(ShowsCell(24, 200, 7, 6, 1, 2));
  EXPECT_TRUE(ShowsCell(503, 200, 7, 6, 15, 2));
  EXPECT_TRUE(ShowsCell(504, 200, 8, 6, 0, 2));

  // Half a room up: the upper room's lower half shows above this room's
  // upper half, with a half-tile offset; the ring row reaches into the HUD
  // band and the footer band.
  renderer->ClearScreen();
  // Half a room is 5.5 rows, or 176 pixels. Row 5 of room (7, 5) sits at y 112 to 143 and row 4 at
  // 80 to 111, in the ring above. Room (7, 6)'s row 0 lands at 304, and its row 5 lands at 464 to
  // 495.
  renderer->DrawRoom(7, 6, 0.0f, -0.5f);
  EXPECT_TRUE(ShowsCell(16, 90, 7, 5, 0, 4));   // ring row above the room
  EXPECT_TRUE(ShowsCell(16, 128, 7, 5, 0, 5));  // half of the first row shows
  EXPECT_TRUE(ShowsCell(16, 143, 7, 5, 0, 5));
  EXPECT_TRUE(ShowsCell(16, 144, 7, 5, 0, 6));
  EXPECT_TRUE(ShowsCell(16, 304, 7, 6, 0, 0));
  EXPECT_TRUE(ShowsCell(16, 463, 7, 6, 0, 4));
  EXPECT_TRUE(ShowsCell(16, 464, 7, 6, 0, 5));  // the ring row below the room
  EXPECT_TRUE(ShowsCell(16, 495, 7, 6, 0, 5));
  // The band from y 496 to the bottom of the screen stays black.
  EXPECT_TRUE(RectangleIs(0, 496, 512, 16, render_test::kBlack));
}

// The room grid is 16 rooms wide, so x 16 and -1 fall outside it, as do y 38 and -1. Scrolls
// beyond 1 either way are also rejected, and in every case the whole screen stays black.
TEST_F(PraelRoom, OutsideTheWorldOrTheScrollRangeNothingIsDrawn) {
  struct View {
    int roomX, roomY;
    float scrollX, scrollY;
  };
  for (const View& view : {View{16, 6, 0, 0}, View{-1, 6, 0, 0}, View{7, 38, 0, 0}, View{7, -1, 0, 0},
                           View{7, 6, 1.01f, 0}, View{7, 6, 0, -1.01f}}) {
    renderer->DrawRoom(view.roomX, view.roomY, view.scrollX, view.scrollY);
    EXPECT_TRUE(RectangleIs(0, 0, 512, 512, render_test::kBlack))
        << view.roomX << ", " << view.roomY << " scroll " << view.scrollX << ", " << view.scrollY;
  }
}

// The ring row above room (0, 0) would come from cells before the map's first byte, so y 96 to 127
// stays black.
TEST_F(PraelRoom, CellsBeforeTheStartOfTheMapAreSkipped) {
  renderer->DrawRoom(0, 0, 0.0f, 0.0f);
  EXPECT_TRUE(ShowsTile(16, 144, 0));  // room (0, 0) is all tile 0 in this map
  EXPECT_TRUE(RectangleIs(0, 96, 512, 32, render_test::kBlack));
}

// Collision follows the doors through the map's tiles, so a game that draws
// nothing (headless) must still write them every frame.
TEST_F(PraelRoom, AFrameThatDrawsNothingStillWritesTheDoorsIntoTheMap) {
  // The locked left door of room (8, 6) is written to map cell column 1, row 5, which appears at
  // screen (32, 288) as tile 141. Only StepFrame, run with drawing off, can have put it there
  // before DrawRoom.
  renderer->SetView(8, 6, 0.0f, 0.0f);
  renderer->GetRoomRecord(8, 6)->dungeonFlag = 1;
  renderer->GetRoomRecord(8, 6)->doorLeft = DOOR_LOCKED;
  renderer->SetDrawing(false);
  renderer->StepFrame();
  renderer->SetDrawing(true);
  renderer->DrawRoom(8, 6, 0.0f, 0.0f);
  EXPECT_TRUE(ShowsTile(32, 288, 141));
}

TEST_F(PraelRoom, RedrawsWhenTheViewTheMapOrTheTileSwitchChanges) {
  renderer->DrawRoom(7, 6, 0.0f, 0.0f);
  ASSERT_TRUE(ShowsCell(0, 128, 7, 6, 0, 0));

  renderer->DrawRoom(8, 6, 0.0f, 0.0f);
  EXPECT_TRUE(ShowsCell(0, 128, 8, 6, 0, 0));
  // A scroll of 1/11 is exactly one row, so pixel y 128 shows row 1.
  renderer->DrawRoom(8, 6, 0.0f, 1.0f / 11.0f);
  EXPECT_TRUE(ShowsCell(0, 128, 8, 6, 0, 1));

  // A door written into the map shows in the next drawing.
  renderer->SetView(8, 6, 0.0f, 0.0f);
  // DrawRoom, then DrawDoors, then DrawRoom again: DrawDoors writes the door tile into the map,
  // and only the drawing after it shows tile 141.
  renderer->GetRoomRecord(8, 6)->doorLeft = DOOR_LOCKED;
  renderer->DrawRoom(8, 6, 0.0f, 0.0f);
  renderer->DrawDoors();
  renderer->DrawRoom(8, 6, 0.0f, 0.0f);
  EXPECT_TRUE(ShowsTile(32, 288, 141));

  // This changes the file's cell and reloads it, checking that a new map forces a redraw even
  // though the view is the same.
  map.Cell(8, 6, 0, 0) = 201;
  map.Write("world.wmap");
  ASSERT_TRUE(renderer->LoadMap("world.wmap"));
  renderer->DrawRoom(8, 6, 0.0f, 0.0f);
  EXPECT_TRUE(ShowsTile(0, 128, 201));

  renderer->ClearScreen();
  // With tiles switched off, DrawRoom leaves the first room row black.
  renderer->RenderTiles(false);
  renderer->DrawRoom(8, 6, 0.0f, 0.0f);
  EXPECT_TRUE(RectangleIs(0, 128, 512, 16, render_test::kBlack));
}

// ----- doors

struct DoorCells {
  // The numbering is top 1, bottom 2, right 3, left 4.
  int side;  // as OpenDoor numbers them
  // This is a member pointer that picks which door field of a RoomRecord the side uses, so one
  // loop can set or read all four.
  int32_t RoomRecord::*state;
  // column, row and count give the map cells the door writes (two cells for top and bottom). archX
  // and archY give the screen pixel of the arch's first cell, on the wall next to the door cell.
  int column, row, count;
  int archX, archY;
  uint8_t arch;
  // This is indexed as tiles[state - 1][cell]. One-cell doors leave their second entry at 0.
  uint8_t tiles[4][2];  // for states 1 to 4
};

constexpr DoorCells kDoors[] = {
    {4, &RoomRecord::doorLeft, 1, 5, 1, 0, 288, 121, {{173}, {157}, {157}, {141}}},
    {3, &RoomRecord::doorRight, 14, 5, 1, 480, 288, 120, {{172}, {156}, {156}, {140}}},
    {1, &RoomRecord::doorTop, 7, 1, 2, 224, 128, 122, {{168, 169}, {152, 153}, {152, 153}, {136, 137}}},
    {2, &RoomRecord::doorBottom, 7, 9, 2, 224, 448, 123, {{170, 171}, {154, 155}, {154, 155}, {138, 139}}},
};

class PraelDoors : public PraelRoom {
 protected:
  // All four sides of the room get the same state.
  void SetDoors(int roomX, int roomY, int32_t state, uint8_t dungeon) {
    RoomRecord* room = renderer->GetRoomRecord(roomX, roomY);
    for (const DoorCells& door : kDoors) room->*door.state = state;
    room->dungeonFlag = dungeon;
  }
  // This reads layer 0 of the renderer's loaded map in whole-world cell coordinates: 16 columns
  // and 11 rows per room.
  uint8_t MapCell(int roomX, int roomY, int column, int row) {
    return renderer->GetMapTile(roomX * 16 + column, roomY * 11 + row, 0);
  }
};

// The arch shows for every state from 1 to 5, but only states 1 to 4 write their tiles into the
// map. Reloading the unchanged file after each state restores the room's own cells, so state 5's
// check sees them and not state 4's tiles.
TEST_F(PraelDoors, EachStateDrawsTheArchesAndWritesItsTiles) {
  renderer->SetView(7, 6, 0.0f, 0.0f);
  for (int32_t state = 1; state <= 5; ++state) {
    SetDoors(7, 6, state, 1);
    renderer->DrawDoors();
    for (const DoorCells& door : kDoors) {
      for (int cell = 0; cell < door.count; ++cell) {
        const int x = door.archX + cell * 32;
        EXPECT_TRUE(ShowsTile(x, door.archY, door.arch)) << "side " << door.side << " state " << state;
        EXPECT_TRUE(ShowsTile(x + 31, door.archY + 31, door.arch));
        // State 5 means nothing: the arch shows, the cell keeps its tile.
        const uint8_t expected =
            state <= 4 ? door.tiles[state - 1][cell] : CellValue(7, 6, door.column + cell, door.row);
        EXPECT_EQ(MapCell(7, 6, door.column + cell, door.row), expected)
            << "side " << door.side << " state " << state << " cell " << cell;
      }
    }
    map.Write("world.wmap");
    ASSERT_TRUE(renderer->LoadMap("world.wmap"));
  }
}

// DOOR_NONE and a negative state both leave the arch's pixel showing the room's cell, and they
// leave the door cell's tile as it was.
TEST_F(PraelDoors, WallsWithoutADoorAreLeftAlone) {
  renderer->SetView(7, 6, 0.0f, 0.0f);
  SetDoors(7, 6, DOOR_NONE, 1);
  renderer->GetRoomRecord(7, 6)->doorRight = -3;
  renderer->DrawRoom(7, 6, 0.0f, 0.0f);
  renderer->DrawDoors();
  for (const DoorCells& door : kDoors) {
    EXPECT_TRUE(ShowsCell(door.archX, door.archY, 7, 6, door.archX / 32, (door.archY - 128) / 32));
    EXPECT_EQ(MapCell(7, 6, door.column, door.row), CellValue(7, 6, door.column, door.row));
  }
}

// While the room's dungeon flag is 0, StepFrame leaves arches and cells alone. Once the flag is 1,
// it draws the arches and writes the locked tiles, which are the state-4 column of kDoors.
TEST_F(PraelDoors, TheFrameDrawsDoorsOnlyInDungeonRooms) {
  renderer->SetView(7, 6, 0.0f, 0.0f);
  SetDoors(7, 6, DOOR_LOCKED, 0);
  renderer->StepFrame();
  for (const DoorCells& door : kDoors) {
    const int column = door.archX / 32;
    const int row = (door.archY - 128) / 32;
    EXPECT_TRUE(ShowsCell(door.archX, door.archY, 7, 6, column, row)) << "side " << door.side;
    EXPECT_EQ(MapCell(7, 6, door.column, door.row), CellValue(7, 6, door.column, door.row));
  }

  renderer->GetRoomRecord(7, 6)->dungeonFlag = 1;
  renderer->StepFrame();
  for (const DoorCells& door : kDoors) {
    EXPECT_TRUE(ShowsTile(door.archX, door.archY, door.arch)) << "side " << door.side;
    EXPECT_EQ(MapCell(7, 6, door.column, door.row), door.tiles[3][0]);
  }
}

class PraelOpenDoor : public PraelDoors {
 protected:
  // Twenty-four sounds are loaded so that sound 23, the one DoorSoundPlays watches, exists. Each
  // is a one-second square wave, so it is still playing when checked.
  void SetUp() override {
    PraelDoors::SetUp();
    ASSERT_TRUE(SoundInit()) << GetSoundError();
    const std::string blip = WriteWavFixture(
        "blip.wav", MakePcm(22050, 1, 22050, [](int i) -> int16_t { return i % 2 ? 800 : -800; }));
    for (int i = 0; i < 24; ++i) ASSERT_EQ(LoadSound(blip.c_str(), false), 1);
  }
  void TearDown() override {
    SoundShutdown();
    PraelDoors::TearDown();
  }
  bool DoorSoundPlays() { return GetSoundMixer()->IsPlaying(23); }
};

// For each side, every door is reset to shutter and sound 23 is stopped first. Then only the
// chosen side of the view room (-1, -1) may turn DOOR_OPEN, and the sound must play again.
TEST_F(PraelOpenDoor, OpensTheChosenWallOfTheViewRoomWithTheDoorSound) {
  renderer->SetView(7, 6, 0.0f, 0.0f);
  for (const DoorCells& door : kDoors) {
    SetDoors(7, 6, DOOR_SHUTTER, 1);
    StopSound(23);
    renderer->OpenDoor(door.side, -1, -1);
    const RoomRecord* room = renderer->GetRoomRecord(7, 6);
    for (const DoorCells& other : kDoors) {
      EXPECT_EQ(room->*other.state, other.side == door.side ? DOOR_OPEN : DOOR_SHUTTER)
          << "opened " << door.side << ", looked at " << other.side;
    }
    EXPECT_TRUE(DoorSoundPlays()) << "side " << door.side;
  }

  // The map keeps the closed tiles until the doors are drawn again.
  SetDoors(7, 6, DOOR_SHUTTER, 1);
  renderer->DrawDoors();
  renderer->OpenDoor(2);
  // This cell keeps the bottom shutter's 154 until DrawDoors writes 170, the open bottom tile.
  EXPECT_EQ(MapCell(7, 6, 7, 9), 154);
  renderer->DrawDoors();
  EXPECT_EQ(MapCell(7, 6, 7, 9), 170);
}

TEST_F(PraelOpenDoor, OtherRoomsOpenSilentlyAndUnknownSidesChangeNothing) {
  renderer->SetView(7, 6, 0.0f, 0.0f);
  SetDoors(3, 2, DOOR_LOCKED, 1);
  SetDoors(7, 6, DOOR_LOCKED, 1);
  // Room (3, 2) is not the view room, so its top door opens without the door sound.
  renderer->OpenDoor(1, 3, 2);
  EXPECT_EQ(renderer->GetRoomRecord(3, 2)->doorTop, DOOR_OPEN);
  EXPECT_FALSE(DoorSoundPlays());

  // -1 stands for the view room's coordinate, one at a time.
  renderer->OpenDoor(3, -1, 2);
  EXPECT_EQ(renderer->GetRoomRecord(7, 2)->doorRight, DOOR_OPEN);
  EXPECT_FALSE(DoorSoundPlays());

  // Sides 0, 5 and -1 are unknown. Rooms at x 16 and y 38 lie outside the grid, so none of these
  // calls changes the view room's locked doors.
  for (int side : {0, 5, -1}) renderer->OpenDoor(side);
  renderer->OpenDoor(1, 16, 0);
  renderer->OpenDoor(1, 0, 38);
  for (const DoorCells& door : kDoors) EXPECT_EQ(renderer->GetRoomRecord(7, 6)->*door.state, DOOR_LOCKED);
  EXPECT_FALSE(DoorSoundPlays());
}

// ----- text

using PraelText = PraelRendererTest;

TEST_F(PraelText, MapsCharactersToGlyphs) {
  const std::string characters = "AZaz09-.,!'&? ~";
  // A to Z map to 0 to 25, and lower case maps the same way. The punctuation from '-' to '&' maps
  // to 26 to 31, and digits map to 32 to 41. Every other character, including '?', space and '~',
  // falls to 42, the font's last glyph.
  const int glyphs[] = {0, 25, 0, 25, 32, 41, 26, 27, 28, 29, 30, 31, 42, 42, 42};
  for (size_t i = 0; i < characters.size(); ++i) {
    EXPECT_EQ(PraelRenderer::GlyphOf(characters[i]), glyphs[i]) << "'" << characters[i] << "'";
  }
  // This byte lies above 127; where char is signed it is negative, and it must still fall to glyph
  // 42.
  EXPECT_EQ(PraelRenderer::GlyphOf('\xE9'), 42);
}

// Each call fails on its own, so the log line has to appear twice.
TEST_F(PraelText, WithoutAFontNothingIsDrawnAndEachCallSaysSo) {
  EXPECT_FALSE(renderer->DrawString(0, 0, "X%d", 1));
  EXPECT_FALSE(renderer->DrawString(0, 0, "again"));
  const std::string text = log.Text();
  const std::string line = "DrawString: no font loaded";
  const size_t first = text.find(line);
  ASSERT_NE(first, std::string::npos) << text;
  EXPECT_NE(text.find(line, first + 1), std::string::npos);
  EXPECT_TRUE(RectangleIs(0, 0, 64, 16, render_test::kBlack));
}

TEST_F(PraelText, DrawsFormattedTextGlyphByGlyph) {
  WriteFont("font.bmp");
  ASSERT_TRUE(renderer->LoadFont("font.bmp"));
  // "X12" becomes glyphs 23, 33 and 34, each drawn in its own 16-pixel cell from x 100; the cell
  // starting at 148 stays empty.
  ASSERT_TRUE(renderer->DrawString(100, 50, "X%d", 12));
  const int expected[] = {23, 33, 34};
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(RectangleIs(100 + 16 * i, 50, 12, 12, GlyphColour(expected[i]))) << "glyph " << i;
    // The glyph's magenta ground is transparent.
    EXPECT_TRUE(RectangleIs(100 + 16 * i + 12, 50, 4, 16, render_test::kBlack)) << "glyph " << i;
    EXPECT_TRUE(RectangleIs(100 + 16 * i, 62, 16, 4, render_test::kBlack)) << "glyph " << i;
  }
  EXPECT_TRUE(RectangleIs(148, 50, 16, 16, render_test::kBlack));

  // A space leaves its cell empty; lower case draws as upper case.
  ASSERT_TRUE(renderer->DrawString(0, 200, "a b"));
  // 'a' draws glyph 0, the space leaves x 16 to 31 black, and 'b' draws glyph 1 at x 32.
  EXPECT_TRUE(RectangleIs(0, 200, 12, 12, GlyphColour(0)));
  EXPECT_TRUE(RectangleIs(16, 200, 16, 16, render_test::kBlack));
  EXPECT_TRUE(RectangleIs(32, 200, 12, 12, GlyphColour(1)));
}

TEST_F(PraelText, GlyphsOffTheScreenAreNotDrawn) {
  WriteFont("font.bmp");
  ASSERT_TRUE(renderer->LoadFont("font.bmp"));
  // Glyph 4096 lies 65,536 pixels to the right: in SDL's 16-bit coordinates
  // it would land where the leading space leaves its gap.
  const std::string text = " " + std::string(4095, 'A') + "B";
  ASSERT_TRUE(renderer->DrawString(8, 300, "%s", text.c_str()));
  EXPECT_TRUE(RectangleIs(8, 300, 16, 16, render_test::kBlack));
  EXPECT_TRUE(RectangleIs(24, 300, 12, 12, GlyphColour(0)));
  // The last A that fits is at x 504, and only its first 8 pixels are on screen.
  EXPECT_TRUE(RectangleIs(504, 300, 8, 12, GlyphColour(0)));

  // Both positions would wrap to 100 in 16 bits, so the area at (100, 100) has to stay black.
  ASSERT_TRUE(renderer->DrawString(-65536 + 100, 100, "B"));
  ASSERT_TRUE(renderer->DrawString(100, 65536 + 100, "B"));
  EXPECT_TRUE(RectangleIs(100, 100, 16, 16, render_test::kBlack));
}

TEST_F(PraelText, MissingFontFileIsReported) {
  EXPECT_FALSE(renderer->LoadFont("nowhere.bmp"));
  // With no font loaded, drawing fails as well.
  EXPECT_FALSE(renderer->DrawString(0, 0, "A"));
}

}  // namespace
}  // namespace rendprael_test
