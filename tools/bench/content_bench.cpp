#include "bench.h"
#include "content/art/clips.h"
#include "content/art/humanoid.h"
#include "content/art/outfits.h"
#include "content/art/textures.h"
#include "content/sound/sound_library.h"

namespace bay {
namespace {

/// Content is all made at start-up, so each family's build time is part of the scene's load time.
BenchWorkload content("content", {"content_figures_ms", "content_clips_ms", "content_textures_ms", "content_sounds_ms"},
                      [](BenchReport& report) {
                        report.Figure("content_figures_ms", MedianMs(5, 1, [] {
                                        for (const auto& o : outfits::All()) humanoid::BuildFigureSlots(o);
                                      }));
                        report.Figure("content_clips_ms", MedianMs(5, 1, [] { BuildHumanoidClips(); }));
                        report.Figure("content_textures_ms", MedianMs(3, 1, [] { textures::Gallery(); }));
                        report.Figure("content_sounds_ms", MedianMs(3, 0, [] { sounds::Build(); }));
                      });

}  // namespace
}  // namespace bay
