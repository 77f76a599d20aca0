// RendererSDL: sprite types, their pool and name table, and DrawSprite.
#include <cstring>

#include "orvix/render/renderersdl.h"
#include "orvix/render/spritedef.h"

namespace Orvix {

// The parser calls LoadTilemap, NewSpriteType and RegisterSpriteType, so the pools must exist
// before this is called.
bool RendererSDL::LoadSpriteDef(const char* path) {
  SpriteDefParser parser(*this, path);
  return parser.ParseFile();
}

SpriteType* RendererSDL::GetSpriteType(const char* name) const {
  return static_cast<SpriteType*>(m_spriteTypeNames.Lookup(name));
}

SpriteType* RendererSDL::NewSpriteType() {
  if (m_spriteTypePool == nullptr) return nullptr;
  return static_cast<SpriteType*>(m_spriteTypePool->GetChunk());
}

// A null record is refused, because GetSpriteType could not tell a null value from a missing name.
bool RendererSDL::RegisterSpriteType(const char* name, SpriteType* type) {
  if (type == nullptr) return false;
  return m_spriteTypeNames.Insert(name, type);
}

// A name left pointing at a returned record would later find whatever record
// reuses the chunk, so the record's names go with it.
bool RendererSDL::DeleteSpriteType(SpriteType* type) {
  if (m_spriteTypePool == nullptr) return false;
  // Deleting null succeeds as long as a pool exists.
  if (type == nullptr) return true;
  m_spriteTypeNames.RemoveValue(type);
  m_spriteTypePool->FreeChunk(type);
  return true;
}

// The names go first, so no entry outlives the records it points to.
void RendererSDL::ClearSpriteTypeList() {
  m_spriteTypeNames.Clear();
  if (m_spriteTypePool != nullptr) m_spriteTypePool->Clear(true);
}

void RendererSDL::DrawSprite(SpriteType* type, int frame, int x, int y, int clipHeight, int clipWidth) {
  if (!m_renderSprites || type == nullptr) return;
  // The frame is checked against kMaxFrames too, so a frameCount above 64 cannot read past the
  // frames array.
  if (frame < 0 || frame >= type->frameCount || frame >= SpriteType::kMaxFrames) return;
  const Tilemap* map = GetTilemap(type->tilemap);
  if (map == nullptr) return;
  // A negative clip, or one larger than the tile, falls back to the whole tile. For example, with
  // 16x16 tiles, clipHeight 10 and clipWidth -1 blit the top 16x10.
  const unsigned width = clipWidth < 0 || static_cast<unsigned>(clipWidth) > map->tileWidth
                             ? map->tileWidth
                             : static_cast<unsigned>(clipWidth);
  const unsigned height = clipHeight < 0 || static_cast<unsigned>(clipHeight) > map->tileHeight
                              ? map->tileHeight
                              : static_cast<unsigned>(clipHeight);
  // A frame number beyond the tilemap's tiles is dropped by BlitTile.
  BlitTile(*map, type->frames[frame], x, y, width, height);
}

}  // namespace Orvix
