/*
 * Shows one piece of each outfit kind and keeps its index in preferences, which the menu chooser,
 * the in-game buttons and the model's dresser share. The chooser browses in currentOutPref and
 * stores the browsed indices only on LoadOutfit; the in-game buttons store at each press. The
 * dresser reads the stored indices when its model is enabled. The chooser takes its keys from
 * prefs while the other two spell them out, so the two sets must agree for a menu choice to reach
 * the model.
 */
#include "economy/outfits/outfits.h"

#include <algorithm>

#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/render/skinned_mesh_renderer.h"
#include "platform/storage/preferences.h"
#include "platform/ui/button.h"
#include "player/character/human.h"
#include "runtime/hub/game_manager.h"

namespace bay {

namespace outfit {

void HideAll(const OutfitPieces& pieces) {
  for (const Ref<SceneObject>& p : pieces)
    if (SceneObject* o = p.Get()) o->SetActive(false);
}

void ShowPiece(const OutfitPieces& pieces, int index) {
  HideAll(pieces);
  // With three pieces, -1 and 3 both become 0. For an empty set 0 is out of range too, hence the
  // separate check before indexing.
  if (index < 0 || index >= static_cast<int>(pieces.size())) index = 0;
  if (!pieces.empty())
    if (SceneObject* o = pieces[static_cast<size_t>(index)].Get()) o->SetActive(true);
}

// An empty set also yields 0, which is no valid index there, so callers that index the pieces
// themselves must check for emptiness first.
int StoredIndex(const std::string& key, const OutfitPieces& pieces) {
  int index = Preferences::GetInt(key, 0);
  return index < 0 || index >= static_cast<int>(pieces.size()) ? 0 : index;
}

}  // namespace outfit

// --- The menu chooser ---

const OutfitPieces* OutfitManager::PiecesOf(OutfitType type) const {
  switch (type) {
    case OutfitType::Shirt:
      return &shirts;
    case OutfitType::Cap:
      return &cap;
    case OutfitType::Short:
      return &shorts;
    case OutfitType::Glasses:
      return &glasses;
    case OutfitType::Mask:
      return &mask;
    case OutfitType::Hair:
      return &hair;
    case OutfitType::Bags:
      return &bags;
    // None and numbers cast from outside the enum end here; callers take null as a kind with
    // nothing to show.
    default:
      return nullptr;
  }
}

std::string OutfitManager::KeyOf(int kind) const {
  return kind >= 0 && kind < static_cast<int>(prefs.size()) ? prefs[static_cast<size_t>(kind)] : std::string();
}

void OutfitManager::ReadStored() {
  // Fills currentOutPref without resizing it, so its length decides how many kinds the chooser
  // tracks. An index outside a kind's pieces is read as 0, which lets Step start from a piece that
  // exists.
  for (size_t j = 0; j < currentOutPref.size(); ++j) {
    const OutfitPieces* pieces = PiecesOf(static_cast<OutfitType>(j));
    std::string key = KeyOf(static_cast<int>(j));
    currentOutPref[j] = pieces && !key.empty() ? outfit::StoredIndex(key, *pieces) : Preferences::GetInt(key, 0);
  }
}

void OutfitManager::OnStart() { ReadStored(); }

// The id is an OutfitType value. Cameras are indexed by it directly but highlighters and buttons
// by one less: id 2, the cap, lights highlighter 1 and turns on camera 2.
void OutfitManager::SelectOutfit(int id) {
  outfitType = static_cast<OutfitType>(id);
  if (SceneObject* p = leftRightPanel.Get()) p->SetActive(true);
  DiabeHighlighters(id - 1);
  // Nothing has been browsed yet, so there is nothing to store; Step enables the button once
  // another piece shows.
  if (Button* b = selectBtn.Get()) b->interactable = false;
  for (const Ref<SceneObject>& c : cams)
    if (SceneObject* o = c.Get()) o->SetActive(false);
  if (id >= 0 && id < static_cast<int>(cams.size()))
    if (SceneObject* o = cams[static_cast<size_t>(id)].Get()) o->SetActive(true);
  if (Button* b = nextBtn.Get()) b->Owner().SetActive(false);
}

// Takes kind - 1, not the kind. An id outside the lists, such as -1, only clears the highlights
// and makes the buttons pressable again; otherwise the chosen kind's own button is blocked.
void OutfitManager::DiabeHighlighters(int id) {
  for (const Ref<SceneObject>& h : highlighters)
    if (SceneObject* o = h.Get()) o->SetActive(false);
  for (const Ref<Button>& b : allDressBtns)
    if (Button* x = b.Get()) x->interactable = true;
  if (id >= 0 && id < static_cast<int>(highlighters.size()))
    if (SceneObject* o = highlighters[static_cast<size_t>(id)].Get()) o->SetActive(true);
  if (id >= 0 && id < static_cast<int>(allDressBtns.size()))
    if (Button* x = allDressBtns[static_cast<size_t>(id)].Get()) x->interactable = false;
}

// The flag picks the direction: true goes to the next piece, false to the previous one. For caps
// and hair the excluded kind's 0 reaches preferences at once, while the browsed index itself waits
// for LoadOutfit.
void OutfitManager::ChangeOutfit(bool temp) {
  const OutfitPieces* pieces = PiecesOf(outfitType);
  if (!pieces) return;
  // Caps and hair exclude each other. The excluded kind's 0 is kept in the shown choice too, so that selecting
  // afterwards does not write the other piece back and leave both worn.
  if (outfitType == OutfitType::Cap) {
    outfit::HideAll(hair);
    Preferences::SetInt("Hair", 0);
    if (currentOutPref.size() > static_cast<size_t>(OutfitType::Hair))
      currentOutPref[static_cast<size_t>(OutfitType::Hair)] = 0;
  } else if (outfitType == OutfitType::Hair) {
    outfit::HideAll(cap);
    Preferences::SetInt("Cap", 0);
    if (currentOutPref.size() > static_cast<size_t>(OutfitType::Cap))
      currentOutPref[static_cast<size_t>(OutfitType::Cap)] = 0;
  }
  if (temp)
    ChangeSelectedOutfit(*pieces);
  else
    ChangeSelectedOutfitLeft(*pieces);
}

void OutfitManager::Step(const OutfitPieces& arrayObj, int by) {
  size_t kind = static_cast<size_t>(outfitType);
  if (kind >= currentOutPref.size() || arrayObj.empty()) return;
  int n = static_cast<int>(arrayObj.size());
  int next = currentOutPref[kind] + by;
  // Wraps at both ends for steps of one: with four pieces, 3 + 1 gives 0 and 0 - 1 gives 3. A
  // larger step would land on the first or last piece rather than carry the remainder over.
  if (next >= n) next = 0;
  if (next < 0) next = n - 1;
  currentOutPref[kind] = next;
  // Compared with the stored index at each step, so browsing round to the piece already stored
  // turns the button off again.
  if (Button* b = selectBtn.Get()) b->interactable = next != Preferences::GetInt(KeyOf(static_cast<int>(kind)), 0);
  outfit::ShowPiece(arrayObj, next);
}

void OutfitManager::ChangeSelectedOutfit(const OutfitPieces& arrayObj) { Step(arrayObj, 1); }
void OutfitManager::ChangeSelectedOutfitLeft(const OutfitPieces& arrayObj) { Step(arrayObj, -1); }

// Writes the browsed indices to preferences, for each kind that has a key and an entry and not
// just the chosen one. Afterwards shown and stored agree, so the select button goes off.
void OutfitManager::LoadOutfit() {
  for (size_t j = 0; j < prefs.size(); ++j) {
    if (prefs[j].empty() || j >= currentOutPref.size()) continue;
    Preferences::SetInt(prefs[j], currentOutPref[j]);
    Log::Info("{}{}", prefs[j], Preferences::GetInt(prefs[j], 0));
  }
  Preferences::Save();
  if (Button* b = selectBtn.Get()) b->interactable = false;
}

void OutfitManager::ActiveDeafaultOutfit(const OutfitPieces& arrayObj, const std::string& pref) {
  outfit::ShowPiece(arrayObj, outfit::StoredIndex(pref, arrayObj));
}

void OutfitManager::ExitOutSelection() {
  for (const Ref<SceneObject>& h : highlighters)
    if (SceneObject* o = h.Get()) o->SetActive(false);
  for (const Ref<Button>& b : allDressBtns)
    if (Button* x = b.Get()) x->interactable = true;
  // Taken before outfitType is reset below, as it tells which camera to turn off. The overview
  // camera is turned on after that, so it ends up on even when no kind was chosen.
  int kind = static_cast<int>(outfitType);
  if (kind >= 0 && kind < static_cast<int>(cams.size()))
    if (SceneObject* o = cams[static_cast<size_t>(kind)].Get()) o->SetActive(false);
  if (!cams.empty())
    if (SceneObject* o = cams[0].Get()) o->SetActive(true);
  outfitType = OutfitType::None;
  if (SceneObject* p = leftRightPanel.Get()) p->SetActive(false);
  if (Button* b = nextBtn.Get()) b->Owner().SetActive(true);
  // Starts at 1 because None has no pieces. Showing the stored pieces again drops whatever was
  // browsed but not selected.
  for (int k = 1; k < kKinds; ++k)
    if (const OutfitPieces* pieces = PiecesOf(static_cast<OutfitType>(k))) ActiveDeafaultOutfit(*pieces, KeyOf(k));
  // Brings currentOutPref back to the stored indices as well; otherwise the next browsing would
  // start from a dropped preview, and LoadOutfit could store it.
  ReadStored();
}

// --- The in-game buttons ---

namespace {
GameManager* Hub() { return GameManager::Instance(); }
// Passed when there is no gameplay hub: SelectOutfit moves the highlight, finds no pieces and
// returns before storing an index.
const OutfitPieces kNone;
}  // namespace

void OutfitHandler::DiabeHighlighters(int id) {
  for (const Ref<SceneObject>& h : highlighters)
    if (SceneObject* o = h.Get()) o->SetActive(false);
  if (id >= 0 && id < static_cast<int>(highlighters.size()))
    if (SceneObject* o = highlighters[static_cast<size_t>(id)].Get()) o->SetActive(true);
}

void OutfitHandler::SelectOutfit(const std::string& pref, const OutfitPieces& arrayObj, int highlighterId) {
  DiabeHighlighters(highlighterId);
  if (arrayObj.empty()) return;
  // Steps from the stored index, not from what is visible: with three pieces, a stored 2 becomes 3
  // and wraps to 0.
  int next = outfit::StoredIndex(pref, arrayObj) + 1;
  if (next >= static_cast<int>(arrayObj.size())) next = 0;
  outfit::ShowPiece(arrayObj, next);
  Preferences::SetInt(pref, next);
}

void OutfitHandler::SelectShirt() { SelectOutfit("Shirts", Hub() ? Hub()->shirts : kNone, 0); }
void OutfitHandler::SelectCap() {
  if (GameManager* g = Hub()) outfit::HideAll(g->hair);
  // Hiding alone would not last: the next HandleOutfits shows the stored hair again. With 0
  // stored, it shows hair's piece 0 beside the new cap.
  Preferences::SetInt("Hair", 0);
  SelectOutfit("Cap", Hub() ? Hub()->cap : kNone, 1);
}
void OutfitHandler::SelectShort() { SelectOutfit("Shorts", Hub() ? Hub()->shorts : kNone, 2); }
void OutfitHandler::SelectGlasses() { SelectOutfit("Glasses", Hub() ? Hub()->glasses : kNone, 3); }
void OutfitHandler::SelectMask() { SelectOutfit("Mask", Hub() ? Hub()->mask : kNone, 4); }
void OutfitHandler::SelectHair() {
  if (GameManager* g = Hub()) outfit::HideAll(g->cap);
  // The mirror of SelectCap, so a stored cap cannot come back over the new hair.
  Preferences::SetInt("Cap", 0);
  SelectOutfit("Hair", Hub() ? Hub()->hair : kNone, 5);
}
void OutfitHandler::SelectBag() { SelectOutfit("Bag", Hub() ? Hub()->bags : kNone, 6); }

void OutfitHandler::OnDisable() { DiabeHighlighters(-1); }

// --- The model ---

void PlayerDressManager::OnStart() { wearer = Get<Human>(); }

void PlayerDressManager::OnLateFrame() {
  const Human* h = wearer.Get();
  const bool away = h && h->IsSwiming;
  // Acts only when swimming starts or ends. Renderers are switched and not the objects' active
  // flags, which stay with ShowPiece, so the piece chosen last is the one seen again on land.
  if (away == bagAway) return;
  bagAway = away;
  // Every piece, shown or not, so a bag picked from the pause card while he swims stays away too.
  for (const Ref<SceneObject>& piece : bags)
    if (SceneObject* o = piece.Get())
      if (SkinnedMeshRenderer* r = o->Get<SkinnedMeshRenderer>()) r->SetEnabled(!away);
}

// The pointers lead to this component's own members, so use the result at once and do not keep it
// beyond the component. The keys must equal those OutfitHandler stores under.
std::vector<std::pair<const OutfitPieces*, const char*>> PlayerDressManager::Kinds() const {
  // The shirt and the shorts are put on as well: without them the menu's choice of both never shows in play.
  return {{&bags, "Bag"}, {&hair, "Hair"},       {&cap, "Cap"},       {&mask, "Mask"},
          {&glasses, "Glasses"}, {&shirts, "Shirts"}, {&shorts, "Shorts"}};
}

void PlayerDressManager::HandleOutfits() {
  for (auto [pieces, key] : Kinds())
    if (!pieces->empty()) outfit::ShowPiece(*pieces, outfit::StoredIndex(key, *pieces));
}

void PlayerDressManager::TakeOffPiecesIn(std::span<const SkinSlot> slots) {
  for (auto [pieces, key] : Kinds()) {
    // StoredIndex gives 0 for an empty set, so without this check the indexing below would run
    // past its end.
    if (pieces->empty()) continue;
    SceneObject* worn = (*pieces)[static_cast<size_t>(outfit::StoredIndex(key, *pieces))].Get();
    const OutfitPieceSlot* in = worn ? worn->Get<OutfitPieceSlot>() : nullptr;
    // A piece without an OutfitPieceSlot has no slot to compare and stays on, whatever slots are
    // passed.
    if (!in || std::find(slots.begin(), slots.end(), in->slot) == slots.end()) continue;
    Preferences::SetInt(key, 0);
    outfit::ShowPiece(*pieces, 0);
  }
}

}  // namespace bay
