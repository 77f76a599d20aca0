/*
 * Builds the art output from a manifest, one statement per line. Statements load picture files
 * into a shared library, compile sheets, record preview scenes, and name a sprite definition file.
 * Each sheet is compiled and written the moment its statement is read, using only the pictures
 * loaded so far, so its "pictures" statements must come earlier in the manifest. After all
 * statements are read, the sprite definition is checked against the kept sheets and copied into
 * the output folder.
 */
#include "art_build.h"

#include <algorithm>
#include <filesystem>

#include "bmp.h"
#include "png.h"

namespace ArtC {

namespace fs = std::filesystem;

bool ArtBuild::Run(const std::string& manifest, const std::string& outputFolder, std::string* error) {
  StatementFile file;
  if (!file.Open(manifest, error)) return false;
  // Paths inside the manifest are taken relative to the manifest's own folder.
  const fs::path folder = file.Folder();
  std::string spriteDefPath;
  while (file.Next()) {
    const std::vector<std::string>& words = file.Words();
    if (words[0] == "pictures") {
      // A "pictures" statement can name several files; they all go into the one library, so later
      // sheets can use any of them.
      for (size_t i = 1; i < words.size(); ++i)
        if (!library_.LoadFile((folder / words[i]).string(), error)) return false;
    } else if (words[0] == "sheet" && words.size() == 2) {
      Sheet sheet;
      if (!CompileSheet((folder / words[1]).string(), library_, &sheet, error)) return false;
      const fs::path target = fs::path(outputFolder) / sheet.output;
      // Sheet outputs may name subfolders, so these are created first.
      fs::create_directories(target.parent_path());
      // The game reads bitmaps; the desktop's icon themes want PNG.
      const bool png = target.extension() == ".png";
      // The writer is chosen by the target's extension: ".png" writes PNG, and anything else
      // writes a bitmap.
      if (!(png ? ImageKit::WritePng(target.string(), sheet.image, error)
                : ImageKit::WriteBmp(target.string(), sheet.image, error)))
        return false;
      // Kept so CheckSprites can match sprite tilemaps against these sheets by output name.
      sheets_.push_back(std::move(sheet));
    } else if (words[0] == "preview" && words.size() == 2) {
      previewScenes_.push_back((folder / words[1]).string());
    } else if (words[0] == "spritedef" && words.size() == 2) {
      // Only remembered here; when the statement appears more than once, the last one is used.
      spriteDefPath = (folder / words[1]).string();
    } else {
      return file.Fail(error, "unknown statement \"" + words[0] + "\"");
    }
  }
  // Without a sprite definition there is nothing to check or copy.
  if (spriteDefPath.empty()) return true;
  sprites_ = ReadSpriteDefinition(spriteDefPath);
  if (!CheckSprites(error)) return false;
  // The overload that takes an error_code reports failure through it instead of throwing.
  std::error_code copyError;
  fs::copy_file(spriteDefPath, fs::path(outputFolder) / fs::path(spriteDefPath).filename(),
                fs::copy_options::overwrite_existing, copyError);
  if (copyError) {
    *error = "cannot copy " + spriteDefPath + ": " + copyError.message();
    return false;
  }
  return true;
}

// Stops at the first problem and puts its text in error. Problems found while reading the
// definition come first, then the tilemaps, then each sprite's tilemap index and frames.
bool ArtBuild::CheckSprites(std::string* error) const {
  if (!sprites_.problems.empty()) {
    *error = sprites_.problems.front();
    return false;
  }
  std::vector<const Sheet*> tilemaps;
  for (const TilemapDecl& tilemap : sprites_.tilemaps) {
    const auto sheet = std::find_if(sheets_.begin(), sheets_.end(),
                                    [&](const Sheet& s) { return s.output == tilemap.path; });
    // A tilemap matches only a sheet with the same output name, laid out as a grid, with equal
    // tile width and height, and with no spacing.
    if (sheet == sheets_.end() || !sheet->grid || sheet->tileWidth != tilemap.tileWidth ||
        sheet->tileHeight != tilemap.tileHeight || tilemap.spacing != 0) {
      *error =
          "sprite definitions load \"" + tilemap.path + "\" with a tile layout no sheet of that name has";
      return false;
    }
    // Filled in the order of the declared tilemaps, so a sprite's tilemap number indexes this
    // vector.
    tilemaps.push_back(&*sheet);
  }
  for (const SpriteDecl& sprite : sprites_.sprites) {
    if (sprite.tilemap < 0 || sprite.tilemap >= static_cast<int>(tilemaps.size())) {
      *error = "sprite \"" + sprite.name + "\" names tilemap " + std::to_string(sprite.tilemap) +
               ", which is not loaded";
      return false;
    }
    if (sprite.frames.empty()) {
      *error = "sprite \"" + sprite.name + "\" has no frames";
      return false;
    }
    const Sheet& sheet = *tilemaps[sprite.tilemap];
    // A frame is a tile index into the sheet. It must be below the sheet's tile count and marked
    // as drawn.
    for (int frame : sprite.frames)
      if (frame >= sheet.count || !sheet.drawn[frame]) {
        *error = "sprite \"" + sprite.name + "\" uses tile " + std::to_string(frame) + " of " + sheet.output +
                 ", which is not drawn";
        return false;
      }
  }
  return true;
}

}  // namespace ArtC
