/*
 * Dresses, poses and films a dummy for the item selected in the shop. ShowItem drives it: it
 * places the dummy, gives the camera a new goal, refreshes PreviewLoadout from the player's skins,
 * lets SetNewItem write the item into it or place a model, and then dresses the dummy from the
 * result. OnFrame carries on from there, gliding the camera and fading the backdrop in and out
 * around the move. Init has to run first, since it finds the helper and the controllers, makes
 * PreviewLoadout and subscribes to the shop's opening and closing.
 */
#include "economy/preview/preview_manager.h"

#include "camera_input/rig/camera_manager.h"
#include "economy/items/game_item_ability.h"
#include "economy/items/game_item_skin.h"
#include "economy/items/game_item_weapon.h"
#include "economy/loadout/loadout.h"
#include "economy/loadout/player_store_profile.h"
#include "economy/loadout/stuff_helper.h"
#include "economy/loadout/stuff_manager.h"
#include "economy/outfits/outfits.h"
#include "economy/shop/shop_manager.h"
#include "platform/animation/animator.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/input/virtual_input.h"
#include "platform/render/camera.h"
#include "platform/ui/image.h"
#include "player/managers/player_manager.h"

namespace bay {

// --- Poses ---

void PrevewAnimationController::OnCreate() {
  animator = Owner().Get<Animator>();
  // Starting from the value the animator already holds lets SetPreviewAnimation skip a pose that
  // is set already.
  if (Animator* a = animator.Get(); a && a->HasParameter("AnimationType"))
    currenAnimType = static_cast<PreviewAnimType>(a->GetInt("AnimationType"));
}

void PrevewAnimationController::OnEnable() {
  // None counts as no pose chosen yet, so the animator keeps its own value.
  if (Animator* a = animator.Get(); a && currenAnimType != PreviewAnimType::None)
    a->SetInt("AnimationType", static_cast<int>(currenAnimType));
}

void PrevewAnimationController::SetPreviewAnimation(PreviewAnimType type) {
  if (type == currenAnimType) return;
  // Stored before the animator is tried, so OnEnable has the latest pose to send.
  currenAnimType = type;
  if (Animator* a = animator.Get()) a->SetInt("AnimationType", static_cast<int>(type));
}

// --- Turning ---

void PreviewRotator::OnStart() {
  defaultRotations.clear();
  // An empty entry still gets a rotation, which keeps both lists aligned by index for
  // ResetRotators.
  for (const Ref<SceneObject>& t : RotatableTransforms)
    defaultRotations.push_back(t ? t->transform.LocalRotation() : kQuatIdentity);
}

void PreviewRotator::OnFrame() {
  drug = -VirtualInput::GetAxis("Horizontal");
  // While the axis is off zero it sets the speed outright: an axis value of 0.01 gives drug =
  // -0.01 and a turn of -3 degrees in that frame. Clearing x makes the decay start afresh from the
  // last such speed.
  if (drug != 0) {
    x = 0;
    startRotationSpeed = rotationSpeed = drug * 300;
  } else if (rotationSpeed != normalRotationSpeed) {
    // x is the share of the decay done, counted in frames and not in seconds. From -3 towards a
    // normal speed of 0.1, x = 0.5 after about 50 frames gives -3 + 3.1 * 0.5 = -1.45.
    x += 0.01f;
    rotationSpeed = startRotationSpeed + (normalRotationSpeed - startRotationSpeed) * std::min(x, 1.0f);
  }
  for (const Ref<SceneObject>& t : RotatableTransforms)
    if (SceneObject* o = t.Get()) o->transform.Rotate(Vec3(0, rotationSpeed, 0));
}

void PreviewRotator::ResetRotators() {
  // OnFrame decays only while the two speeds differ, so making them equal ends a fling at once.
  rotationSpeed = normalRotationSpeed;
  // Before OnStart has filled defaultRotations the loop does nothing and only the speed is reset.
  for (size_t i = 0; i < RotatableTransforms.size() && i < defaultRotations.size(); ++i)
    if (SceneObject* o = RotatableTransforms[i].Get()) o->transform.SetLocalRotation(defaultRotations[i]);
}

// --- The preview ---

PreviewManager* PreviewManager::Instance() {
  if (PreviewManager* p = instance.Get()) return p;
  // A manager found by this search is returned as it is, possibly before its Init has run; with
  // none in the scene the result is null and the next call searches again.
  instance = SceneObject::FindOfType<PreviewManager>(true);
  return instance.Get();
}

void PreviewManager::OnDestroy() {
  // Only the registered manager clears the reference, so destroying another one leaves it in
  // place.
  if (instance.Get() == this) instance = nullptr;
}

void PreviewManager::Init() {
  // Init is public and also called from OnCreate; the guard keeps a second call from subscribing
  // to the shop's events twice.
  if (inited) return;
  inited = true;
  instance = this;
  if (SceneObject* dummy = PreviewDummy.Get()) {
    animController = dummy->GetInChildren<PrevewAnimationController>(true);
    previewHelper = dummy->GetInChildren<PreviewStuffHelper>(true);
  }
  rotator = Owner().Get<PreviewRotator>();
  PlayerManager* pm = PlayerManager::Instance();
  StuffHelper* playerHelper = pm ? pm->DefaultStuffHelper.Get() : nullptr;
  // The dummy takes over the player's default clothes and the local placement of each accessory
  // point, so that accessories sit on it as they do on the player. Without a player helper it
  // keeps its own set-up.
  if (PreviewStuffHelper* helper = previewHelper.Get(); helper && playerHelper) {
    helper->DefaultClotheses = playerHelper->DefaultClotheses;
    CopyTransform(playerHelper->LeftBraceletPlaceholder.Get(), helper->LeftBraceletPlaceholder.Get());
    CopyTransform(playerHelper->RightBraceletPlaceholder.Get(), helper->RightBraceletPlaceholder.Get());
    CopyTransform(playerHelper->LeftHucklePlaceholder.Get(), helper->LeftHucklePlaceholder.Get());
    CopyTransform(playerHelper->RightHucklePlaceholder.Get(), helper->RightHucklePlaceholder.Get());
    CopyTransform(playerHelper->GlassPlaceholder.Get(), helper->GlassPlaceholder.Get());
    CopyTransform(playerHelper->HatPlaceholder.Get(), helper->HatPlaceholder.Get());
    CopyTransform(playerHelper->MaskPlaceholder.Get(), helper->MaskPlaceholder.Get());
  }
  ResetPreviewLoadout();
  if (ShopManager* shop = ShopManager::Instance()) {
    shop->ShopOpeningEvent.Add(this, &PreviewManager::OnShopOpening);
    shop->ShopCloseningEvent.Add(this, &PreviewManager::OnShopClosed);
    // The backdrop belongs to the shop's links; if it is missing, the fading methods return early.
    background = shop->Links.Background;
  }
  if (SceneObject* room = ShopObject.Get()) room->SetActive(false);
}

void PreviewManager::OnShopOpening() {
  if (SceneObject* room = ShopObject.Get()) room->SetActive(true);
  if (Camera* c = PreviewCamera.Get()) {
    c->depth = kOpenDepth;
    c->SetEnabled(true);
  }
  // The game's camera rig is turned off here and on again in OnShopClosed, so the two handlers
  // have to stay a pair.
  if (CameraManager* rig = CameraManager::Instance()) rig->SetCameraStatus(false);
  if (PreviewRotator* r = rotator.Get()) r->ResetRotators();
}

void PreviewManager::OnShopClosed() {
  if (SceneObject* room = ShopObject.Get()) room->SetActive(false);
  // Closed, the preview would only draw under the game's view; it is switched off until the next opening.
  if (Camera* c = PreviewCamera.Get()) {
    c->depth = kClosedDepth;
    c->SetEnabled(false);
  }
  if (CameraManager* rig = CameraManager::Instance()) rig->SetCameraStatus(true);
}

void PreviewManager::ResetRotators() {
  if (PreviewRotator* r = rotator.Get()) r->ResetRotators();
}

void PreviewManager::ResetPreviewLoadout() {
  if (!PreviewLoadout) {
    PreviewLoadout = std::make_shared<Loadout>();
    // The weapon keys are set to 0 only once, when the loadout is made: a previewed weapon is
    // shown as a model and never written here.
    for (const char* key : {"MeleeWeaponID", "AdditionalWeaponID", "MainWeaponID", "HeavyWeaponID",
                            "UniversalWeaponID", "SpecialWeaponID"})
      PreviewLoadout->Weapons.Set(key, 0);
  }
  const Loadout& player = PlayerStoreProfile::CurrentLoadout();
  // Writes the player's skin ids over those that an earlier preview put under the same keys.
  for (const auto& [key, id] : player.Skin) PreviewLoadout->Skin.Set(key, id);
}

// With showOrigin the dummy keeps the player's own look, yet the spot, the camera and the pose
// still follow the item. An entry without an item changes nothing, and the previous preview stays.
void PreviewManager::ShowItem(ShopItem* entry, bool showOrigin) {
  GameItem* item = entry ? entry->GameItem.Get() : nullptr;
  if (!item) return;
  const PreviewVariables& p = item->PreviewVariables;
  MoveDummyTo(p.DummyPosition, p.PositionOffset);
  MoveCameraTo(p.CameraPosition, p.AdditionalCameraDistance, false);
  // Put away at once: its grip lets go of the figure's hand now, not at the end of the frame, after the next gun
  // has taken hold.
  if (SceneObject* old = currentPreviewObject.Get()) {
    old->SetActive(false);
    SceneObject::Destroy(*old);
  }
  currentPreviewObject = nullptr;
  ResetPreviewLoadout();
  if (!showOrigin) SetNewItem(*item);
  // Dressing has to wait until SetNewItem has written its ids, and UncoverPreviewedParts comes
  // last because it hides pieces on the dressed dummy.
  StuffManager::UpdateAllAccesories(previewHelper.Get(), PreviewLoadout.get());
  StuffManager::UpdateClothes(previewHelper.Get(), PreviewLoadout.get());
  UncoverPreviewedParts();
  AnimateDummy(*item);
}

void PreviewManager::UncoverPreviewedParts() {
  SceneObject* dummy = PreviewDummy.Get();
  StuffHelper* helper = previewHelper.Get();
  if (!dummy || !helper || !PreviewLoadout) return;
  // The wardrobe's pieces go back on first: the last item may have moved one aside.
  if (PlayerDressManager* dress = dummy->Get<PlayerDressManager>()) dress->HandleOutfits();
  std::vector<OutfitPieceSlot*> pieces;
  dummy->GetAllInChildren<OutfitPieceSlot>(pieces);
  const Loadout& own = PlayerStoreProfile::CurrentLoadout();
  for (const auto& [slot, key] : Loadout::KeyFromSkinSlot()) {
    const int* shown = PreviewLoadout->Skin.Find(key);
    const int* worn = own.Skin.Find(key);
    // Only a slot whose previewed id is set and differs from the player's own is uncovered. With
    // 12 shown and 7 worn, the pieces of that slot are hidden; with 12 shown and 12 worn, they
    // stay.
    if (!shown || *shown == 0 || (worn && *worn == *shown)) continue;
    for (OutfitPieceSlot* piece : pieces)
      if (piece->slot == slot) piece->Owner().SetActive(false);
  }
}

void PreviewManager::AnimateDummy(GameItem& item) {
  if (PrevewAnimationController* a = animController.Get())
    a->SetPreviewAnimation(item.PreviewVariables.PreviewAnimation);
  currentPreviewAnim = item.PreviewVariables.PreviewAnimation;
}

void PreviewManager::MoveDummyTo(PreviewDummyPositions position, Vec3 offset) {
  SceneObject* dummy = PreviewDummy.Get();
  if (!dummy) return;
  dummy->SetParent(GetTransform(position), false);
  // The offset is measured in the marker's axes, and the identity rotation below makes the dummy
  // face as the marker does, dropping any turn of its own.
  dummy->transform.SetLocalPosition(offset);
  dummy->transform.SetLocalRotation(kQuatIdentity);
}

void PreviewManager::MoveCameraTo(PreviewCameraPositions position, float addDistance, bool immediatly) {
  SceneObject* marker = GetTransform(position);
  if (!marker) return;
  // Selecting another item with the same spot and distance neither restarts the glide nor fades
  // the backdrop again. An immediate call returns here too, leaving a glide already under way to
  // finish.
  if (marker == cameraTargetTransform.Get() && addDistance == currentAddCameraDistance) return;
  if (immediatly) ControllBackgroundAlpha(0, true);
  cameraTargetTransform = marker;
  currentAddCameraDistance = addDistance;
  // A new goal lets the backdrop fade in again, even if the previous move had already reached its
  // fade-out.
  faded = false;
  needToMove = !immediatly;
  if (immediatly) {
    if (Camera* c = PreviewCamera.Get()) {
      // Rotation goes first, because the position below is taken back along the camera's new
      // forward axis.
      c->Owner().transform.SetRotation(marker->transform.Rotation());
      c->Owner().transform.SetPosition(marker->transform.Position() -
                                       c->Owner().transform.Forward() * currentAddCameraDistance);
    }
  }
}

void PreviewManager::SetNewItem(GameItem& item) {
  switch (item.Type) {
    case ItemsTypes::Weapon:
      SetNewWeapon(item);
      break;
    case ItemsTypes::Clothes:
      SetNewClothes(item);
      break;
    case ItemsTypes::Accessory:
      SetNewAccessory(item);
      break;
    case ItemsTypes::Ability:
      SetNewAbility(item);
      break;
    default:
      if (!item.PreviewVariables.PreviewModel)
        Log::Info("Невозможно отобразить предмет, т.к не задана превью модель!");
      else
        ShowDefaultPreview(item);
      break;
  }
}

void PreviewManager::SetNewWeapon(GameItem& item) {
  // The Type tag chose this branch; the cast confirms that the object's class agrees with it.
  if (!dynamic_cast<GameItemWeapon*>(&item)) {
    Log::Warning("Trying to preview unknown item as weapon.");
    return;
  }
  SceneObject* model = item.PreviewVariables.PreviewModel.Get();
  PreviewStuffHelper* helper = previewHelper.Get();
  if (!model || !helper) return;
  SceneObject& copy = Instantiate(*model, helper->PreviewWeaponPlaceholder.Get());
  copy.transform.SetLocalPosition(Vec3(0));
  copy.transform.SetLocalRotation(kQuatIdentity);
  // Remembered so that the next ShowItem can destroy the copy. Only one object is tracked, so a
  // single ShowItem must not place two.
  currentPreviewObject = &copy;
}

// Writes a skin into PreviewLoadout under each slot it occupies, first taking off whatever is worn
// there. The warning text comes from the caller, which knows what kind of item was expected.
void PreviewManager::PutOn(GameItem& item, const char* warning) {
  auto* skin = dynamic_cast<GameItemSkin*>(&item);
  if (!skin || !PreviewLoadout) {
    Log::Warning("{0}", warning);
    return;
  }
  const auto& keys = Loadout::KeyFromSkinSlot();
  auto zero = [&](SkinSlot slot) {
    if (auto it = keys.find(slot); it != keys.end()) PreviewLoadout->Skin.Set(it->second, 0);
  };
  // A worn item is removed from all its slots, not just the contested one. If it covers A and B
  // and the new item takes only A, both become 0 here and A then gets the new ID, leaving B empty.
  for (SkinSlot slot : skin->OccupiedSlots)
    if (auto* worn = dynamic_cast<GameItemSkin*>(StuffManager::ItemInSkinSlot(slot)))
      for (SkinSlot s : worn->OccupiedSlots) zero(s);
  // A separate pass, since clearing a worn item for a later slot could otherwise wipe an ID just
  // written for an earlier one.
  for (SkinSlot slot : skin->OccupiedSlots)
    if (auto it = keys.find(slot); it != keys.end()) PreviewLoadout->Skin.Set(it->second, item.ID);
}

void PreviewManager::SetNewClothes(GameItem& item) {
  // PutOn accepts any GameItemSkin, so the narrower class is checked before it.
  if (!dynamic_cast<GameItemClothes*>(&item)) {
    Log::Warning("Trying to preview unknown item as skin.");
    return;
  }
  PutOn(item, "Trying to preview unknown item as skin.");
}

void PreviewManager::SetNewAccessory(GameItem& item) {
  if (!dynamic_cast<GameItemAccessory*>(&item)) {
    Log::Warning("Trying to preview unknown item as accessory.");
    return;
  }
  PutOn(item, "Trying to preview unknown item as accessory.");
}

void PreviewManager::SetNewAbility(GameItem& item) {
  auto* ability = dynamic_cast<GameItemAbility*>(&item);
  if (!ability) {
    Log::Warning("Trying to preview unknown item as ability.");
    return;
  }
  // Related skins are put on in list order; where two share a slot, the later one's ID remains.
  for (const Ref<GameItemSkin>& skin : ability->RelatedSkins) {
    if (!skin) continue;
    if (skin->Type == ItemsTypes::Accessory)
      SetNewAccessory(*skin);
    else
      SetNewClothes(*skin);
  }
  // The model is optional for an ability, whose skins alone can make up the preview.
  if (item.PreviewVariables.PreviewModel) ShowDefaultPreview(item);
}

void PreviewManager::ShowDefaultPreview(GameItem& item) {
  SceneObject* model = item.PreviewVariables.PreviewModel.Get();
  if (!model) return;
  SceneObject& copy = Instantiate(*model, GetTransform(item.PreviewVariables.ItemPosition));
  // MoveDummyTo applies this same PositionOffset to the dummy, so changing it in an item's data
  // moves both.
  copy.transform.SetLocalPosition(item.PreviewVariables.PositionOffset);
  copy.transform.SetLocalRotation(kQuatIdentity);
  currentPreviewObject = &copy;
}

// The first entry for a position wins. An entry whose reference is empty returns null without the
// error below, so callers have to cope with null either way.
SceneObject* PreviewManager::GetTransform(PreviewCameraPositions position) const {
  for (const CamPositionToTransform& m : CamPositionsToTransforms)
    if (m.CamPosition == position) return m.CamTransform.Get();
  Log::Error("Для выбранной позиции не задан соответствующий трансформ!");
  return nullptr;
}

SceneObject* PreviewManager::GetTransform(PreviewDummyPositions position) const {
  for (const DummyPositionToTransform& m : DummyPositionsToTransforms)
    if (m.DummyPosition == position) return m.DummyTransform.Get();
  Log::Error("Для выбранной позиции не задан соответствующий трансформ!");
  return nullptr;
}

SceneObject* PreviewManager::GetTransform(PreviewItemPositions position) const {
  for (const ItemPositionToTransform& m : ItemPositionsToTransforms)
    if (m.ItemPosition == position) return m.ItemTransform.Get();
  Log::Error("Для выбранной позиции не задан соответствующий трансформ!");
  return nullptr;
}

void PreviewManager::OnFrame() {
  // The camera moves first, so the fade sees in the same frame whether the glide has ended.
  MoveCamera();
  ControllFadeOut();
}

void PreviewManager::MoveCamera() {
  Camera* camera = PreviewCamera.Get();
  SceneObject* marker = cameraTargetTransform.Get();
  if (!needToMove || !camera || !marker) return;
  Transform& t = camera->Owner().transform;
  // The glide counts per frame on the physics step length, so it also runs while the game is paused.
  float k = Time::FixedDelta() * CameraLerpMult;
  // The goal depends on the camera's present forward axis, so with an added distance it shifts
  // while the camera is still turning and has to be worked out each frame.
  Vec3 goal = marker->transform.Position() - t.Forward() * currentAddCameraDistance;
  bool moving = false;
  // Each step covers a share k of what is left, so the goal is approached but not met, and a
  // tolerance has to end the glide. With k = 0.1 a gap of 1 shrinks to 0.9, then 0.81.
  if (glm::length(t.Position() - goal) > 0.01f) {
    t.SetPosition(Lerp(t.Position(), goal, k));
    moving = true;
  }
  if (Angle(t.Rotation(), marker->transform.Rotation()) > 1) {
    t.SetRotation(Slerp(t.Rotation(), marker->transform.Rotation(), Clamp01(k)));
    moving = true;
  }
  // The glide ends only in a frame where both position and rotation are within tolerance; the
  // small remainder is not snapped away.
  needToMove = moving;
}

void PreviewManager::ControllFadeOut() {
  if (!UseFadeOut) return;
  Image* image = background.Get();
  if (!image) return;
  // During a move the backdrop first rises towards opaque; at 0.95 faded is set, and the next
  // frame starts lowering it.
  if (needToMove && !faded) {
    ControllBackgroundAlpha(1, false);
    if (image->color.w >= 0.95f) faded = true;
  } else {
    ControllBackgroundAlpha(0, false);
    // Stays true until the backdrop is nearly clear and the camera has stopped. If it dropped
    // while the camera still moved, the branch above would fade the backdrop in a second time for
    // the same move.
    faded = image->color.w >= 0.05f || needToMove;
  }
}

void PreviewManager::ControllBackgroundAlpha(float toAlpha, bool immediatly) {
  Image* image = background.Get();
  if (!image) return;
  // Closes a fixed share of the gap per frame. With a step of 0.02 s and a multiplier of 8 the
  // share is 0.16, so from 0 towards 1 it goes 0.16, then about 0.29; hence the 0.95 and 0.05
  // limits in ControllFadeOut.
  image->color.w = immediatly ? toAlpha : Lerp(image->color.w, toAlpha, Time::FixedDelta() * FadeOutSpeedMultipler);
}

void PreviewManager::CopyTransform(SceneObject* from, SceneObject* to) {
  if (!from || !to) return;
  // Local values are copied, so the point sits relative to its own parent as the source does to
  // its parent.
  to->transform.SetLocalPosition(from->transform.LocalPosition());
  to->transform.SetLocalRotation(from->transform.LocalRotation());
  to->transform.SetLocalScale(from->transform.LocalScale());
}

}  // namespace bay
