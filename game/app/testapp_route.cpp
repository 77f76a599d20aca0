// CTestApp: what a route (routeinput.h) sees of the game each frame: the
// local hero, the walls and push blocks around it, an open text box or
// ending screen and the monsters of the hero's room.
#include <cmath>

#include "game/app/routeinput.h"
#include "game/app/testapp.h"
#include "game/hero/aveth.h"
#include "game/render/rendprael.h"

namespace {

class AppRouteSight : public RouteSight {
 public:
  explicit AppRouteSight(const CTestApp& app) : m_app(app) {}

  bool HeroAt(float* x, float* y) const override {
    if (m_app.localHero == nullptr) return false;
    const Vec2 at = m_app.localHero->GetPosition();
    *x = at.x;
    *y = at.y;
    return true;
  }

  bool HeroFits(int x, int y) const override {
    const Vec2 at(static_cast<float>(x), static_cast<float>(y));
    return m_app.localHero != nullptr && m_app.localHero->FitsWalls(at) &&
           m_app.localHero->SolidEntityAt(at) == nullptr;
  }

  // The ending screen waits for the same key as a text box.
  bool Reading() const override { return m_app.IsReading() || m_app.GetEnding().IsOpen(); }

  bool NearestFoe(float* x, float* y, float* width, float* height) const override {
    if (m_app.localHero == nullptr || m_app.renderer == nullptr) return false;
    const Vec2 hero = m_app.localHero->GetPosition();
    const Vec2 room = m_app.localHero->GetRoom();
    float nearest = -1.0f;
    for (unsigned i = 0; i < m_app.renderer->GetEntityCount(); ++i) {
      Entity* entity = m_app.renderer->GetEntity(i);
      if (entity == nullptr || !entity->hostile || entity->dead || !entity->IsWeaponTarget() ||
          !(entity->GetRoom() == room))
        continue;
      const Vec2 at = entity->GetPosition();
      const float distance = std::hypot(at.x - hero.x, at.y - hero.y);
      if (nearest >= 0.0f && distance >= nearest) continue;
      nearest = distance;
      *x = at.x;
      *y = at.y;
      *width = static_cast<float>(entity->width);
      *height = static_cast<float>(entity->height);
    }
    return nearest >= 0.0f;
  }

 private:
  const CTestApp& m_app;
};

}  // namespace

void CTestApp::SteerRoute() {
  if (m_route == nullptr || GetInputHandler() != m_route) return;
  m_route->Steer(AppRouteSight(*this));
}
