#pragma once
/// The fixed places of the city that bring back what was killed there (the gang's guards at their yard, the people
/// who stand about by the benches), and the stash sets that switch the city's props, respawners and lights with the streamed sectors.

#include <string_view>

namespace bay {

class SceneObject;
struct CityPlan;

/// Guard and maniac posts around the gang yard, under one holder that is never stashed.
void PlaceGangPosts(const CityPlan& plan);
/// The holder of the bench posts, and of the people they bring out.
inline constexpr std::string_view kStreetPeopleHolder = "StreetPeople";
/// A passer-by standing at the end of every bench, facing the way the bench does, and three townsfolk about the yard
/// brawl's light; each comes back a minute after he was killed, once his sector is entered again.
void PlaceStreetPeople(const CityPlan& plan);
/// The stash manager over `rootCity`; made after everything it switches exists, as it gathers them when it wakes. The
/// scene's respawners go into its set asleep, so that only those about the view put their objects out at load.
void PlaceStashSets(SceneObject& rootCity);

}  // namespace bay
