// Pictures of the city's pedestrians: boots the city, lets the traffic fill the sidewalks, then looks at the
// nearest walker, knocks one down and looks at its ragdoll.
//   npc_shot DIR [--seconds S]

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "app/game_driver.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "population/npc/base_npc.h"
#include "population/pedestrians/pedestrian_humanoid_controller.h"
#include "population/traffic/traffic_manager.h"

namespace {

std::vector<bay::HumanoidNPC*> Walkers() {
  std::vector<bay::HumanoidNPC*> out;
  bay::TrafficManager* traffic = bay::TrafficManager::TryInstance();
  if (!traffic) return out;
  for (const auto& npc : traffic->spawnedNpcs)
    if (auto* h = dynamic_cast<bay::HumanoidNPC*>(npc.Get()); h && h->Owner().ActiveInHierarchy()) out.push_back(h);
  return out;
}

void LookAt(const bay::Vec3& from, const bay::Vec3& target) {
  bay::SceneObject* camera = bay::SceneObject::Find("Main Camera");
  if (!camera) return;
  camera->transform.SetPosition(from);
  camera->transform.LookAt(target);
}

}  // namespace

int main(int argc, char** argv) {
  using namespace bay;
  CLI::App cli{"Takes pictures of the city's pedestrians"};
  std::string dir;
  float seconds = 20;
  cli.add_option("dir", dir, "Output folder")->required();
  cli.add_option("--seconds", seconds, "Game seconds to let the sidewalks fill");
  CLI11_PARSE(cli, argc, argv);
  std::filesystem::create_directories(dir);

  Log::SetFilter(LogLevel::Warning);
  GameDriver driver({.scene = "CityTour", .width = 960, .height = 540});
  if (!driver.Boot()) return 1;
  driver.Wait(seconds);
  std::vector<HumanoidNPC*> walkers = Walkers();
  std::printf("walkers: %zu\n", walkers.size());
  for (HumanoidNPC* w : walkers) {
    Vec3 p = w->Owner().transform.Position();
    auto* brain = dynamic_cast<PedestrianHumanoidController*>(w->CurrentController());
    std::printf("  %s at (%.1f %.1f %.1f) moving %d\n", w->Owner().name.c_str(), p.x, p.y, p.z,
                brain ? brain->IsMoving() : -1);
  }
  if (walkers.empty()) return 1;
  HumanoidNPC* subject = walkers.front();
  // Follow the walker for a moment, from in front and above, so its gait shows.
  for (int i = 0; i < 20; ++i) {
    Transform& t = subject->Owner().transform;
    LookAt(t.Position() + t.Forward() * 4.5f + Vec3(1.5f, 1.6f, 0), t.Position() + Vec3(0, 0.9f, 0));
    driver.Step(1);
  }
  driver.Shot(dir + "/pedestrian_walking.png");
  // A wider view of the street with all walkers near the subject.
  {
    Transform& t = subject->Owner().transform;
    LookAt(t.Position() + t.Forward() * 12.0f + Vec3(4, 4, 0), t.Position());
    driver.Shot(dir + "/pedestrians_street.png");
  }
  // A hard hit knocks the walker down as a ragdoll.
  HumanoidStatusNPC* status = subject->Owner().Get<HumanoidStatusNPC>();
  Vec3 at = subject->Owner().transform.Position();
  status->LastHitVector = Vec3(1, 0.3f, 0);
  status->LastDamage = 40;
  status->OnCollisionSpecific(nullptr);
  driver.Wait(1.5f);
  if (SceneObject* hips = status->GetRagdollHips()) at = hips->transform.Position();
  LookAt(at + Vec3(-3, 2.2f, -3), at);
  driver.Shot(dir + "/pedestrian_ragdoll.png");
  std::printf("ragdoll at (%.1f %.1f %.1f), body active %d\n", at.x, at.y, at.z, subject->Owner().ActiveSelf());
  if (driver.Errors() > 0) std::fprintf(stderr, "errors: %d, last: %s\n", driver.Errors(), driver.LastError().c_str());
  return 0;
}
