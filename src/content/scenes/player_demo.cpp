#include "content/scenes/player_demo.h"

#include "camera_input/input/input_manager.h"
#include "content/layers.h"
#include "content/population/city_traffic.h"
#include "content/scenes/city_scene.h"
#include "content/scenes/gameplay_world.h"
#include "platform/core/scene_object.h"
#include "platform/input/input.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"
#include "platform/render/projector.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui.h"
#include "camera_input/touch/touch_widgets.h"
#include "player/character/player.h"
#include "player/click/click_to_move.h"

namespace bay {

namespace {

/// Turns a tap or click on open ground (not on a button or the stick) into the input manager's waypoint for this frame.
class ClickWaypoints : public Component {
 public:
  static constexpr int kExecutionOrder = -40;  ///< After the input manager, before the driver.
  static constexpr float kReach = 300;         ///< Longest ray from the view (m).

  void OnFrame() {
    InputManager& manager = InputManager::Instance();
    InputSlot& slot = manager.GetInputArray()[static_cast<size_t>(InputType::WaypointPos)];
    slot.Valid = false;
    Input* in = Input::Current();
    Camera* camera = Camera::Main();
    if (!in || !camera) return;
    for (const Touch& t : in->Touches()) {
      if (t.phase != TouchPhase::Began) continue;
      // Buttons and the move stick keep their taps; the open view (the look pad) passes them to the ground.
      if (Ui* ui = Ui::Current())
        if (SceneObject* top = ui->Raycast(t.position);
            top && (top->GetInParent<Selectable>() || top->GetInParent<JoyPad>()))
          continue;
      Ray ray = camera->ScreenPointToRay(t.position);
      RaycastHit hit;
      if (!Physics::Raycast(ray.origin, ray.direction, &hit, kReach, static_cast<int32_t>(layers::kGroundMask),
                            TriggerQuery::Ignore))
        continue;
      slot.Valid = true;
      slot.value = hit.point;
    }
  }
};

}  // namespace

void BuildClickToMoveDemoScene(Scene& scene) {
  GameplayWorld world = BuildGameplayWorld(scene);
  population::BakeRoadNavigation(SharedCityPlan());
  SceneObject& hero = *world.hero;
  // The driver steers the motor itself: the stick no longer does.
  if (Player* player = hero.Get<Player>()) player->SetEnabled(false);
  NavMeshAgent& agent = hero.Add<NavMeshAgent>();
  agent.updatePosition = false;
  agent.updateRotation = false;
  hero.Add<AIController>();

  SceneObject& marker = SceneObject::Create("DestinationMarker");
  marker.transform.SetRotation(LookRotation(kVec3Down, kVec3Forward));
  Projector& projector = marker.Add<Projector>();
  projector.orthographic = false;
  projector.farClip = 5;
  projector.SetEnabled(false);
  marker.Add<RTSProjector>();

  SceneObject::Create("ClickWaypoints").Add<ClickWaypoints>();
}

}  // namespace bay
