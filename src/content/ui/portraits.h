#pragma once
/// The profile screens' pictures: round avatar portraits and small striped country flags.

#include <memory>
#include <vector>

namespace bay {
class Sprite;
}

namespace bay::content {

/// Eight portraits, each a face of its own on a coloured disc.
std::vector<std::shared_ptr<const Sprite>> AvatarPortraits();
/// Six flags of plain stripes and a disc.
std::vector<std::shared_ptr<const Sprite>> CountryFlags();

}  // namespace bay::content
