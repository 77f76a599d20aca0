// PraelRenderer: life cycle and the frame.
#include "game/render/rendprael.h"

#include "orvix/core/logging.h"
#include "orvix/core/orvix.h"

PraelRenderer* g_renderer = nullptr;

namespace {

constexpr const char* kWorldMapFile = "overworld1.wmap";
constexpr const char* kHudImageFile = "tevhud32.bmp";
constexpr const char* kFooterImageFile = "tevfooter32.bmp";
constexpr const char* kFontImageFile = "tevtext32.bmp";

// Only logs; Initialize still returns true. The missing image stays null, and OpaqueHudBottom then
// returns 0 for a missing HUD.
void LogIfMissing(const void* loaded, const char* file) {
  if (loaded == nullptr) {
    Orvix::CSingleton<Orvix::COrvixLogger>::Instance().Log("PraelRenderer::Initialize: cannot load %s", file);
  }
}

}  // namespace

PraelRenderer::PraelRenderer() { g_renderer = this; }

PraelRenderer::~PraelRenderer() {
  Orvix::CSingleton<Orvix::COrvixLogger>::Instance().Log("PraelRenderer object destroyed");
  // Clears the global only while it still names this object, so destroying an older renderer after
  // a newer one has registered leaves the newer one published.
  if (g_renderer == this) g_renderer = nullptr;
  m_entities.Clear();
  FreeRoomLayer();
}

bool PraelRenderer::Initialize(Orvix::HWND window, Orvix::VideoRes* mode) {
  // Drops any layer left from an earlier run, because that layer was sized and formatted for that
  // run's screen surface.
  FreeRoomLayer();
  if (!RendererSDL::Initialize(window, mode, kSpriteTypes)) return false;
  BuildTileFlags();
  LoadMap(kWorldMapFile);
  m_hudImage = LoadImageA(kHudImageFile);
  LogIfMissing(m_hudImage, kHudImageFile);
  m_footerImage = LoadImageA(kFooterImageFile);
  LogIfMissing(m_footerImage, kFooterImageFile);
  // LoadFont sets m_fontImage itself, so the check reads the member afterwards.
  LoadFont(kFontImageFile);
  LogIfMissing(m_fontImage, kFontImageFile);
  return true;
}

// The images go with the renderer's image pool, the room layer with the
// tile sheet it was drawn from.
void PraelRenderer::Shutdown() {
  FreeRoomLayer();
  m_hudImage = nullptr;
  m_footerImage = nullptr;
  m_fontImage = nullptr;
  RendererSDL::Shutdown();
}

void PraelRenderer::StepFrame() {
  if (!m_worldPaused) TickEntities();
  const RoomRecord* room = GetCurrentRoomRecord();
  // Worked out before the drawing branch, because SetDoorTiles must run in headless frames too:
  // collision reads the door tiles from the map.
  const bool hasDoors = room != nullptr && room->dungeonFlag != 0;
  if (!m_drawing) {
    if (hasDoors) SetDoorTiles();
    RendererSDL::StepFrame();
    return;
  }
  // Runs PrepareRoomLayer, which repaints the layer when the view or map revision has changed;
  // DrawRoom then reuses that layer.
  ClearUncoveredRows();
  DrawRoom(m_viewRoomX, m_viewRoomY, m_viewScrollX, m_viewScrollY);
  if (m_objectsDrawer != nullptr) m_objectsDrawer(m_objectsContext);
  DrawEntities();
  // Drawn after the entities, so the arches cover whoever stands in a doorway.
  if (hasDoors) DrawDoors();
  DrawImage(m_hudImage, 0, 0);
  DrawImage(m_footerImage, 0, kFooterTop);
  if (Orvix::g_orvix != nullptr) Orvix::g_orvix->DrawOverlay();
  // Pumps SDL's events, which happens in headless frames too.
  RendererSDL::StepFrame();
  PageFlip();
}
