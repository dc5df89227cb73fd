/*
 * Keeps one settings record per scene serial, created on first request and held until forgotten.
 */
#include "platform/render/render_settings.h"

#include <map>

#include "platform/core/engine.h"
#include "platform/core/scene.h"

namespace bay {
namespace {

std::map<uint64_t, RenderSettings>& PerScene() {
  static std::map<uint64_t, RenderSettings> settings;
  return settings;
}

}  // namespace

// Map nodes stay put, so the reference survives other scenes' insertions until Forget erases it.
RenderSettings& RenderSettings::Of(const Scene& scene) { return PerScene()[scene.Serial()]; }

RenderSettings& RenderSettings::Active() {
  // Shared by all callers, so changes written here persist.
  static RenderSettings outside;
  if (Engine::Exists())
    if (Scene* s = Engine::Current().ActiveScene()) return Of(*s);
  return outside;
}

void RenderSettings::Forget(const Scene& scene) { PerScene().erase(scene.Serial()); }

}  // namespace bay
