#pragma once
/// The hero's outfit: seven kinds (shirt, cap, shorts, glasses, mask, hair, bag), each a set of alternative pieces
/// on the model of which one shows, its index stored as a plain preference. Caps and hair exclude each other.

#include <span>
#include <string>
#include <utility>
#include <vector>

#include "economy/loadout/loadout.h"
#include "platform/core/component.h"

namespace bay {

class Button;
class Human;

using OutfitPieces = std::vector<Ref<SceneObject>>;

namespace outfit {
/// Shows piece `index` of a kind and hides the others; an index beyond the pieces shows the first.
void ShowPiece(const OutfitPieces& pieces, int index);
/// The stored index of a kind, 0 when it lies outside its pieces.
int StoredIndex(const std::string& key, const OutfitPieces& pieces);
void HideAll(const OutfitPieces& pieces);
}  // namespace outfit

/// On an outfit piece: the skin slot whose shop item it is worn in place of (a tee for a top, a cap for a hat), so
/// that an item put on in that slot takes the piece off, and the shop's preview of such an item sets it aside.
class OutfitPieceSlot : public Component {
 public:
  SkinSlot slot{};
};

/// The main menu's outfit chooser: a button per kind (each with its camera), previous and next, and select.
class OutfitManager : public Component {
 public:
  enum class OutfitType { None = 0, Shirt = 1, Cap = 2, Short = 3, Glasses = 4, Mask = 5, Hair = 6, Bags = 7 };
  static constexpr int kKinds = 8;  ///< Including None.

  Ref<SceneObject> leftRightPanel;
  Ref<Button> nextBtn;    ///< The chooser's "next step" button, hidden while a kind is chosen.
  Ref<Button> selectBtn;  ///< Interactable only while the shown piece differs from the stored one.
  std::vector<std::string> prefs;  ///< Key per kind, index = kind.
  OutfitType outfitType = OutfitType::None;
  std::vector<Ref<SceneObject>> cams;  ///< Camera per kind; 0 is the overview.
  OutfitPieces shirts, cap, shorts, glasses, mask, hair, bags;
  std::vector<Ref<SceneObject>> highlighters;  ///< Index = kind - 1.
  std::vector<Ref<Button>> allDressBtns;       ///< Index = kind - 1.
  std::vector<int> currentOutPref;             ///< Index = kind.

  void OnStart();
  void SelectOutfit(int id);
  void ChangeOutfit(bool temp);
  void LoadOutfit();
  void ExitOutSelection();
  void DiabeHighlighters(int id);
  void ChangeSelectedOutfit(const OutfitPieces& arrayObj);
  void ChangeSelectedOutfitLeft(const OutfitPieces& arrayObj);
  void ActiveDeafaultOutfit(const OutfitPieces& arrayObj, const std::string& pref);

  const OutfitPieces* PiecesOf(OutfitType type) const;

 private:
  void ReadStored();
  void Step(const OutfitPieces& arrayObj, int by);
  std::string KeyOf(int kind) const;
};

/// The in-game outfit buttons: each press shows a kind's next piece and stores it. They dress the pieces of the
/// gameplay hub.
class OutfitHandler : public Component {
 public:
  std::vector<Ref<SceneObject>> highlighters;

  void SelectShirt();
  void SelectCap();
  void SelectShort();
  void SelectGlasses();
  void SelectMask();
  void SelectHair();
  void SelectBag();
  void SelectOutfit(const std::string& pref, const OutfitPieces& arrayObj, int highlighterId);
  void DiabeHighlighters(int id);
  void OnDisable();
};

/// The same buttons on the training ground.
class TrainHandler : public OutfitHandler {};

/// Puts the stored outfit on a model when enabled. On a swimmer the bag goes out of sight: lying in the crawl with
/// his back awash, a bag on it would ride on the water above him.
class PlayerDressManager : public Component {
 public:
  OutfitPieces shirts, cap, shorts, glasses, mask, hair, bags;

  void OnStart();
  void OnEnable() { HandleOutfits(); }
  void OnLateFrame();
  void HandleOutfits();
  /// Takes off every piece worn in place of one of `slots` and stores its kind as none, so an item just put on there
  /// shows rather than stay hidden under it (or poke through it): the last thing put on shows.
  void TakeOffPiecesIn(std::span<const SkinSlot> slots);

 private:
  /// Each kind's pieces with the key its choice is stored under.
  std::vector<std::pair<const OutfitPieces*, const char*>> Kinds() const;
  Ref<Human> wearer;     ///< The character on the same object, if any (none on a ragdoll).
  bool bagAway = false;  ///< The bag pieces' renderers are off.
};

}  // namespace bay
