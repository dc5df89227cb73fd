/*
 * Decides, frame by frame, which animators move their bones and which only advance. `OnAnimate`
 * walks a copy of the list of animators, measures how far each culled one is from the nearest
 * camera that sees it and hands the outcome to `Evaluate` as its `pose` flag. Bounds of bodies
 * left unposed out of view are kept in `unposed`, and `OnRender` tests them against the cameras as
 * they then stand. `OnRender` must therefore follow `OnAnimate` within one frame: it skips
 * animators stamped with another frame number.
 */
#include "platform/animation/animation.h"

#include <algorithm>
#include <vector>

#include "platform/animation/animator.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/skinned_mesh_renderer.h"

namespace bay {

namespace {

struct View {
  Frustum frustum;
  Vec3 position;
  uint32_t mask;
};

std::vector<View> CollectViews() {
  std::vector<View> views;
  for (Camera* camera : Camera::AllCameras())
    if (camera && camera->IsActiveAndEnabled())
      views.push_back({Frustum(camera->ViewProjection()), camera->GetTransform().Position(), camera->cullingMask});
  return views;
}

// The frame is stamped even when nothing is found, so an animator without renderers is searched
// again only after the refresh interval, not every frame.
void GatherRenderers(Animator& animator, int64_t frame) {
  animator.cullRenderersFrame = frame;
  animator.cullRenderers.clear();
  std::vector<SkinnedMeshRenderer*> skins;
  std::vector<MeshRenderer*> meshes;
  animator.Owner().GetAllInChildren(skins);
  animator.Owner().GetAllInChildren(meshes);
  for (SkinnedMeshRenderer* r : skins) animator.cullRenderers.emplace_back(r);
  for (MeshRenderer* r : meshes) animator.cullRenderers.emplace_back(r);
}

/// Distance to the nearest view that sees one of the animator's renderers; negative when none does, and 0 when it has
/// no renderer to judge by (it counts as seen). The bounds judged, grown by the margin, are added to `judged` as those
/// of the animator numbered `who`.
float ViewDistance(Animator& animator, const std::vector<View>& views, int64_t frame,
                   std::vector<Animation::JudgedBounds>* judged = nullptr, size_t who = 0) {
  // Gathered at frame 100, the list serves until frame 129 and is rebuilt at 130, or at once when
  // a renderer in it has been destroyed.
  bool stale =
      animator.cullRenderersFrame < 0 || frame - animator.cullRenderersFrame >= Animation::kRendererRefreshFrames;
  for (const Ref<Component>& r : animator.cullRenderers) stale = stale || r.IsNone();
  if (stale) GatherRenderers(animator, frame);
  bool any = false;
  float nearest = -1;
  for (const Ref<Component>& ref : animator.cullRenderers) {
    Component* c = ref.Get();
    if (!c || !c->IsActiveAndEnabled()) continue;
    Aabb bounds;
    if (auto* skin = dynamic_cast<SkinnedMeshRenderer*>(c)) {
      if (!skin->mesh) continue;
      bounds = skin->WorldBounds();
    } else if (auto* mesh = dynamic_cast<MeshRenderer*>(c)) {
      bounds = mesh->WorldBounds();
    }
    if (bounds.IsEmpty()) continue;
    any = true;
    bounds.Expand(Animation::kViewMargin);
    const uint32_t bit = 1u << std::clamp(c->Owner().layer, 0, 31);
    if (judged) judged->push_back({who, bounds, bit});
    for (const View& v : views) {
      if (!(v.mask & bit) || !v.frustum.Intersects(bounds)) continue;
      float d = Length(bounds.Center() - v.position);
      if (nearest < 0 || d < nearest) nearest = d;
    }
  }
  return any ? nearest : 0.0f;
}

}  // namespace

void Animation::OnAnimate(float delta) {
  const int64_t frame = Time::FrameCount();
  std::vector<View> views;
  bool viewsCollected = false;
  // By reference, over a copy: event handlers and callbacks may create or destroy animators.
  std::vector<Ref<Animator>> all = Animator::All();
  unposed.clear();
  unposedAnimators.clear();
  for (size_t i = 0; i < all.size(); ++i) {
    Animator* animator = all[i].Get();
    if (!animator || !animator->IsActiveAndEnabled() || animator->Owner().IsTemplate()) continue;
    float dt = animator->updateMode == AnimatorUpdateMode::UnscaledTime ? Time::UnscaledDelta() : delta;
    bool pose = true;
    // Hidden animators are stamped too, so being out of view leaves no gap. One last stamped at
    // frame 57 and now met at 59 was skipped in between, and is posed without a view test.
    const bool back = animator->cullFrame < 0 || animator->cullFrame != frame - 1;
    animator->cullFrame = frame;
    if (animator->cullingMode != AnimatorCullingMode::AlwaysAnimate && !back) {
      if (!viewsCollected) views = CollectViews(), viewsCollected = true;
      // The length before judging allows the bounds just added to be dropped again. They carry the
      // index this animator will get in `unposedAnimators` if it is pushed.
      const size_t judged = unposed.size();
      float distance = ViewDistance(*animator, views, frame, &unposed, unposedAnimators.size());
      const bool wasHidden = animator->cullHidden;
      animator->cullHidden = distance < 0;
      // Only a body left unposed needs a second look before drawing.
      if (distance >= 0 || animator->cullingMode == AnimatorCullingMode::CullCompletely)
        unposed.resize(judged);
      else
        unposedAnimators.push_back(all[i]);
      if (distance < 0) {
        if (animator->cullingMode == AnimatorCullingMode::CullCompletely) continue;
        pose = false;
      } else if (!wasHidden) {
        // At 50 m `every` is 2: the animator at index 3 is posed on frame 101 (104 is even) and
        // not on 102. One that was hidden skips this and is posed at once.
        int64_t every = distance > kQuarterRateDistance ? 4 : distance > kHalfRateDistance ? 2 : 1;
        // Spread over the frames, so the far bodies are not all posed on the same one.
        pose = (frame + static_cast<int64_t>(i)) % every == 0;
      }
    } else {
      animator->cullHidden = false;
    }
    animator->Evaluate(dt, pose);
  }
}

void Animation::OnRender() {
  if (unposed.empty()) return;
  const std::vector<View> views = CollectViews();
  const int64_t frame = Time::FrameCount();
  for (const JudgedBounds& judged : unposed) {
    Animator* animator = unposedAnimators[judged.who].Get();
    // After a catch-up the pose counts as current, so further bounds of the same animator are
    // passed over.
    if (!animator || animator->cullFrame != frame || animator->PoseIsCurrent()) continue;
    for (const View& v : views) {
      if (!(v.mask & judged.layerBit) || !v.frustum.Intersects(judged.bounds)) continue;
      animator->CatchUpPose();
      // Its next frame in view then follows the distance rate instead of being forced to pose.
      animator->cullHidden = false;
      break;
    }
  }
  unposed.clear();
  unposedAnimators.clear();
}

}  // namespace bay
