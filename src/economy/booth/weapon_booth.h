#pragma once
/// The weapon booth's driver: a hero who steps up to the booth is offered its weapons one by one (the booth slides
/// the one on offer out and the view looks at it), buys it for money as in the shop, or walks away.

#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/math/math.h"

namespace bay {

class AmmoShop;
class Collider;
class GameItem;
class Text;

class WeaponBooth : public Component {
 public:
  Ref<AmmoShop> Booth;
  std::vector<int> ItemIds;  ///< The shop item of each weapon of the booth, in its order.
  Ref<SceneObject> Panel;    ///< Shown while the hero stands at the booth.
  /// Controls that make no sense while the booth's panel is up (the aim pad, whose place it takes); hidden with it
  /// and shown again when the hero leaves, those that were on show.
  std::vector<Ref<SceneObject>> HiddenWhileOffered;
  Ref<Text> NameText, PriceText;
  Vec4 PriceColor{1, 1, 1, 1};     ///< The price of what he can buy, and "Owned".
  Vec4 OutOfReachColor{1, 0, 0, 1};  ///< A price he cannot pay yet, or the level still to reach.

  /// The item on offer, or none.
  GameItem* Offered() const;
  /// Offers the next (`by` 1) or previous (-1) weapon, wrapping round.
  void Next(int by);
  /// Buys the weapon on offer when the shop would sell it; its slot is the first free one of its kind.
  void BuyOffered();
  void Leave();

  void OnTriggerEnter(Collider& other);
  void OnTriggerExit(Collider& other);
  void OnDisable();

 private:
  void Offer(int index);
  void Refresh();
  bool atTheBooth = false;
  std::vector<Ref<SceneObject>> hidden;  ///< What the booth hid, to show again.
  int offered = 0;
};

}  // namespace bay
