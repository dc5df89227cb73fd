#pragma once
/// The sound of the scenes: the point-sound manager with a clip for every kind, the ambient zones of the city, the
/// radio's stations and the background music that outlives loads.

#include <memory>
#include <string_view>

namespace bay {

class AudioClip;
class RadioManager;
class Scene;
class SceneObject;

/// The library clip of that name, made once per process; none for an unknown name.
std::shared_ptr<AudioClip> SharedClip(std::string_view name);

/// The point sounds with their pooled templates, the radio and the settings' local sound manager.
void BuildGameplaySound(Scene& scene);
/// A radio that never runs, with the stations that the city's radio plays: the credits name their songs.
RadioManager& RadioStationsTemplate();
/// The radio's panel at the top of the HUD: the station's badge and name between the tuning arrows.
void BuildRadioPanel(Scene& scene, SceneObject& hud);
/// The click a screen's panel switcher plays as it opens a panel, on the switcher's own object: heard at the sound
/// volume, and also while the hero lies dead.
void AddPanelClick(SceneObject& switcher);
/// The city's hum under the whole island, the sea along its coasts, and the beach, park and downtown zones inside
/// it, with their sources under "AudioSorses".
void BuildAmbientZones(Scene& scene);
/// The persistent music source with the menu theme and the timed-mission clip; a second copy removes itself.
SceneObject& BuildBackgroundMusic();
/// The quality manager, the frame-rate and memory managers, the culling distances and the resolution steps.
void BuildQualitySettings(SceneObject& camera);

}  // namespace bay
