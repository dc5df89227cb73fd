#pragma once
/// The people of the city as outfit table entries: the hero, civilians, police, two gangs and soldiers.

#include <span>
#include <string_view>

#include "content/art/humanoid.h"

namespace bay::outfits {

/// Every outfit, hero first.
std::span<const humanoid::Outfit> All();
/// The outfit of that name, or none.
const humanoid::Outfit* Find(std::string_view name);

}  // namespace bay::outfits
