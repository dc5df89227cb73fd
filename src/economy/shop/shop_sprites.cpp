/*
 * Looks pictures up through one replaceable function shared by the whole program, and puts those
 * it finds on images.
 */
#include "economy/shop/shop_sprites.h"

#include "platform/ui/image.h"

namespace bay::shop_sprites {
namespace {

// Built on first use, so a resolver can be registered even during static initialisation.
Resolver& Current() {
  static Resolver resolver;
  return resolver;
}

}  // namespace

void SetResolver(Resolver resolver) { Current() = std::move(resolver); }

std::shared_ptr<const Sprite> Get(const std::string& name) {
  if (name.empty() || !Current()) return nullptr;
  return Current()(name);
}

void Apply(Image* image, const std::string& name) {
  if (!image) return;
  if (auto sprite = Get(name)) image->sprite = std::move(sprite);
}

}  // namespace bay::shop_sprites
