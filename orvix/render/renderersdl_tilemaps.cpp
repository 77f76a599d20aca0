// RendererSDL: tilemaps, bitmaps cut into equal tiles, and the tile blit that
// sprites share.
#include <strings.h>

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "orvix/core/logging.h"
#include "orvix/render/renderersdl.h"
#include "orvix/render/renderersdl_load.h"

namespace Orvix {

namespace {

// How many tiles of `tileSize` fit along `sheetSize` pixels when `spacing`
// pixels come before the first tile and between tiles.
uint32_t TilesAlong(int sheetSize, unsigned tileSize, unsigned spacing) {
  // The leading spacing is removed first, and then each tile takes tileSize + spacing pixels. For
  // example, a 100-pixel side with 16-pixel tiles and spacing 2 gives 98 / 18 = 5. The sum is done
  // in 64 bits so it cannot wrap, and a side no wider than the spacing gives 0.
  const uint64_t usable =
      sheetSize > static_cast<int>(spacing) ? static_cast<uint64_t>(sheetSize) - spacing : 0;
  return static_cast<uint32_t>(usable / (static_cast<uint64_t>(tileSize) + spacing));
}

}  // namespace

// On success this returns the current count and then raises it by one. On any failure the count
// stays the same, so the next load reuses the slot.
int RendererSDL::LoadTilemap(const char* path, unsigned tileWidth, unsigned tileHeight, unsigned spacing) {
  COrvixLogger& log = CSingleton<COrvixLogger>::Instance();
  const char* extension = FileExtension(path);
  if (extension == nullptr) return -1;
  if (m_numTilemaps >= kMaxTilemaps) {
    log.Log("RendererSDL::LoadTilemap: all %d tilemaps are in use, %s not loaded", kMaxTilemaps, path);
    return -1;
  }
  Tilemap& map = m_tilemaps[m_numTilemaps];
  std::memset(&map, 0, sizeof map);
  if (strcasecmp(extension, ".bmp") != 0) return -1;
  // With a spacing of 0, a zero tile size would make TilesAlong divide by zero.
  if (tileWidth == 0 || tileHeight == 0) {
    log.Log("RendererSDL::LoadTilemap: %s has an empty tile size %ux%u", path, tileWidth, tileHeight);
    return -1;
  }
  // SDL_DisplayFormat needs a video mode, so loading waits until OpenWindow has made the screen.
  if (m_screen == nullptr) return -1;

  log.Log("loading BMP tilemap: %s", path);
  SDL_Surface* loaded = LoadBitmapFile(path);
  if (loaded == nullptr) return -1;
  SDL_Surface* converted = SDL_DisplayFormat(loaded);
  SDL_FreeSurface(loaded);
  if (converted == nullptr) return -1;

  map.surface = converted;
  map.tileHeight = tileHeight;
  map.tileWidth = tileWidth;
  std::snprintf(map.name, sizeof map.name, "%s", path);
  map.tilesPerRow = TilesAlong(converted->w, tileWidth, spacing);
  map.tilesPerColumn = TilesAlong(converted->h, tileHeight, spacing);
  map.spacing = spacing;
  // Magenta becomes the colour key, so those pixels are skipped when tiles are blitted.
  SDL_SetColorKey(converted, SDL_SRCCOLORKEY | SDL_RLEACCEL, SDL_MapRGB(converted->format, 255, 0, 255));
  return m_numTilemaps++;
}

// Takes an index with no surface, so that later tilemaps keep their numbers.
int RendererSDL::KeepTilemapPlace(const char* path) {
  if (m_numTilemaps >= kMaxTilemaps) return -1;
  Tilemap& map = m_tilemaps[m_numTilemaps];
  std::memset(&map, 0, sizeof map);
  std::snprintf(map.name, sizeof map.name, "%s", path);
  return m_numTilemaps++;
}

void RendererSDL::UnloadTilemap(int) {}

const Tilemap* RendererSDL::GetTilemap(int index) const {
  // Checking the surface makes slots from KeepTilemapPlace read as missing.
  if (index < 0 || index >= m_numTilemaps || m_tilemaps[index].surface == nullptr) return nullptr;
  return &m_tilemaps[index];
}

void RendererSDL::DrawTile(int tilemap, int tile, int x, int y) {
  if (!m_renderTiles) return;
  const Tilemap* map = GetTilemap(tilemap);
  if (map == nullptr) return;
  // A negative tile turns into a large unsigned number, which BlitTile's range check drops.
  BlitTile(*map, static_cast<unsigned>(tile), x, y, map->tileWidth, map->tileHeight);
}

bool RendererSDL::BlitTile(const Tilemap& map, unsigned tile, int x, int y, unsigned width, unsigned height) {
  // The product is 64-bit so it cannot wrap. A count of 0 rejects every tile, so the modulo below
  // never sees a tilesPerRow of 0.
  const uint64_t tileCount = static_cast<uint64_t>(map.tilesPerRow) * map.tilesPerColumn;
  if (tile >= tileCount || m_screen == nullptr) return false;
  const unsigned column = tile % map.tilesPerRow;
  const unsigned row = tile / map.tilesPerRow;
  // For example, with 16-pixel tiles, spacing 2 and 5 tiles per row, tile 7 is column 2, row 1, at
  // x = 18 * 2 + 2 = 38 and y = 18 + 2 = 20.
  SDL_Rect source = {static_cast<Sint16>((map.tileWidth + map.spacing) * column + map.spacing),
                     static_cast<Sint16>((map.tileHeight + map.spacing) * row + map.spacing),
                     static_cast<Uint16>(width), static_cast<Uint16>(height)};
  SDL_Rect destination = {static_cast<Sint16>(x), static_cast<Sint16>(y), 0, 0};
  SDL_BlitSurface(map.surface, &source, m_screen, &destination);
  return true;
}

void RendererSDL::FreeTilemaps() {
  for (int i = 0; i < m_numTilemaps; ++i) {
    // Placeholder slots hold a null surface, which SDL_FreeSurface ignores.
    SDL_FreeSurface(m_tilemaps[i].surface);
    m_tilemaps[i].surface = nullptr;
  }
  m_numTilemaps = 0;
}

}  // namespace Orvix
