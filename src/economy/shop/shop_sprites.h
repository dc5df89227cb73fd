#pragma once
/// Turns the icon names that items and the shop carry into pictures. The content registers the resolver; without
/// one, or for an unknown name, images keep what they show.

#include <functional>
#include <memory>
#include <string>

namespace bay {

class Image;
struct Sprite;

namespace shop_sprites {

using Resolver = std::function<std::shared_ptr<const Sprite>(const std::string&)>;

void SetResolver(Resolver resolver);
/// The picture of a name; none for the empty name, an unknown one or no resolver.
std::shared_ptr<const Sprite> Get(const std::string& name);
/// Shows the named picture on the image; none given or none found leaves it as it is.
void Apply(Image* image, const std::string& name);

}  // namespace shop_sprites
}  // namespace bay
