/*
 * Builds skeletal animation clips in code, either by splining hand-written pose keys or by
 * computing a stepping cycle. Both routes sample the motion at a fixed rate into a TrackSet, whose
 * non-empty tracks become the clip's bones. PoseClip interpolates joint angles and hip offsets,
 * then can lift the hips so the soles stay above the ground. Gait works the other way round: it
 * places the feet first, moves the hips along the line of travel, lowers them until planted feet
 * are in reach, and solves each leg to meet its ankle.
 */
#include "content/art/clips.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "content/art/humanoid.h"
#include "content/art/pose.h"

namespace bay {
namespace {

using namespace humanoid;

// The curve passes through p1 at t = 0 and p2 at t = 1; p0 and p3 only shape the slopes there, so
// it can overshoot the keys.
Vec3 CatmullRom(const Vec3& p0, const Vec3& p1, const Vec3& p2, const Vec3& p3, float t) {
  float t2 = t * t, t3 = t2 * t;
  return 0.5f * ((2.0f * p1) + (-p0 + p2) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t2 +
                 (-p0 + 3.0f * p1 - 3.0f * p2 + p3) * t3);
}

Quat Euler(const Vec3& degrees) { return QuatFromEuler(degrees); }

// Counts intervals, not keys: 1 s at 30 per second gives 30, and the loops run to 30 inclusive,
// writing 31 keys. The minimum of 2 also keeps the callers' division by the count valid.
int FrameCount(float length, float rate) { return std::max(2, static_cast<int>(std::lround(length * rate))); }

/// Tracks for every bone, filled frame by frame.
struct TrackSet {
  // Indexed by bone number until Take() drops the empty tracks; after that a track is found by its
  // name.
  std::vector<BoneTrack> tracks;
  explicit TrackSet(const SkeletonDef& sk) {
    for (const BoneDef& b : sk.bones) tracks.push_back({b.name, {}, {}, {}});
  }
  // Keys are appended without sorting, so callers must go forward in time.
  void Rotation(int bone, float t, const Quat& q) { tracks[size_t(bone)].rotation.push_back({t, NormalizeQuat(q)}); }
  void Position(int bone, float t, const Vec3& p) { tracks[size_t(bone)].position.push_back({t, p}); }
  // Moves the tracks out, so the set is spent afterwards. A bone that was given no keys gets no
  // track at all.
  std::vector<BoneTrack> Take() {
    std::vector<BoneTrack> out;
    for (auto& t : tracks)
      if (!t.rotation.empty() || !t.position.empty()) out.push_back(std::move(t));
    return out;
  }
};

/// The lowest point of either sole (m above the root's ground): the heel and the ball of each foot, turned with
/// the foot from where they lie in the bind pose, which stands on the ground.
float LowestSole(const std::vector<BoneWorld>& pose, const std::vector<BoneWorld>& bind) {
  float low = 1e9f;
  for (int foot : {kFootL, kFootR}) {
    const BoneWorld& now = pose[size_t(foot)];
    const BoneWorld& rest = bind[size_t(foot)];
    // The world-space turn since the bind pose, which lets the sole points below be written in
    // bind-pose world axes.
    const Quat turn = now.rotation * glm::inverse(rest.rotation);
    for (const Vec3& sole : {Vec3(0, -rest.position.y, -0.05f), Vec3(0, -rest.position.y, 0.13f)})
      low = std::min(low, (now.position + turn * sole).y);
  }
  return low;
}

/// Raises the hips at every key where a sole would be under the ground; a foot in the air keeps its lift.
void KeepSolesAboveGround(ClipData& clip) {
  const SkeletonDef& sk = Skeleton();
  auto hips = std::find_if(clip.bones.begin(), clip.bones.end(),
                           [&](const BoneTrack& t) { return t.bone == sk.bones[kHips].name; });
  if (hips == clip.bones.end()) return;
  const std::vector<BoneWorld> bind = WorldPose(sk, BindPose(sk));
  // All rises are measured before one is applied, so each sample sees the clip as it was built. A
  // sole at -0.02 gives a rise of 0.02; one at 0.1 gives 0.
  std::vector<float> rise;
  for (const TrackKey<Vec3>& key : hips->position)
    rise.push_back(std::max(0.0f, -LowestSole(WorldPose(sk, SampleClip(sk, clip, key.time)), bind)));
  for (size_t i = 0; i < rise.size(); ++i) hips->position[i].value.y += rise[i];
}

}  // namespace

ClipData PoseClip(const PoseClipSpec& spec, std::span<const PoseKey> keysIn) {
  const SkeletonDef& sk = Skeleton();
  ClipData clip;
  clip.name = spec.name;
  clip.length = spec.length;
  clip.loop = spec.loop;
  // Only a travel velocity marks root motion; root offsets in the keys move the hips without
  // setting this flag.
  clip.rootMotion = spec.velocity != Vec3(0);
  // The code below reads keys[0] and n - 1, so it needs at least one key.
  if (keysIn.empty()) return clip;
  std::vector<PoseKey> keys(keysIn.begin(), keysIn.end());
  std::stable_sort(keys.begin(), keys.end(), [](const PoseKey& a, const PoseKey& b) { return a.time < b.time; });
  // Bones named by at least one key. The others get no track, and bone numbers out of range are
  // ignored.
  std::vector<bool> used(sk.bones.size(), false);
  bool rootMoves = clip.rootMotion;
  for (const PoseKey& k : keys) {
    for (const JointAngles& j : k.joints)
      if (j.bone >= 0 && size_t(j.bone) < used.size()) used[size_t(j.bone)] = true;
    if (k.root != Vec3(0)) rootMoves = true;
  }
  // Dense per-key arrays: a bone a key leaves out is at its bind rotation there.
  size_t n = keys.size();
  std::vector<std::vector<Vec3>> angles(n, std::vector<Vec3>(sk.bones.size(), Vec3(0)));
  for (size_t i = 0; i < n; ++i)
    for (const JointAngles& j : keys[i].joints)
      if (j.bone >= 0 && size_t(j.bone) < used.size()) angles[i][size_t(j.bone)] = j.degrees;

  auto segment = [&](float t, size_t& i0, float& u) {
    // Finds the key segment holding t; loops wrap from the last key to the first at `length`.
    size_t last = n - 1;
    if (t < keys[0].time) {
      if (spec.loop) {
        i0 = last;
        // The gap across the loop seam. With keys at 0.2 and 0.8 in a clip of length 1 it is 0.4,
        // so t = 0.1 lies at u = 0.3 / 0.4 = 0.75.
        float span = keys[0].time + spec.length - keys[last].time;
        u = span > 0 ? (t + spec.length - keys[last].time) / span : 0;
      } else {
        i0 = 0;
        u = 0;
      }
      return;
    }
    for (size_t i = 0; i < last; ++i)
      if (t < keys[i + 1].time) {
        i0 = i;
        // Here keys[i].time <= t < keys[i + 1].time, so the divisor is above zero even when other
        // keys share a time.
        u = (t - keys[i].time) / (keys[i + 1].time - keys[i].time);
        return;
      }
    i0 = last;
    if (spec.loop) {
      float span = keys[0].time + spec.length - keys[last].time;
      u = span > 0 ? (t - keys[last].time) / span : 0;
    } else {
      u = 0;
    }
  };
  // Maps a neighbour index into the key array. With 4 keys, -1 becomes 3 and 4 becomes 0 in a
  // loop; otherwise they clamp to 0 and 3. The second modulo is needed because % keeps the sign of
  // a negative index.
  auto at = [&](long i) -> size_t {
    long m = static_cast<long>(n);
    if (spec.loop) return static_cast<size_t>(((i % m) + m) % m);
    return static_cast<size_t>(std::clamp(i, 0L, m - 1));
  };

  TrackSet set(sk);
  int frames = FrameCount(spec.length, spec.sampleRate);
  for (int f = 0; f <= frames; ++f) {
    float t = spec.length * static_cast<float>(f) / static_cast<float>(frames);
    size_t i0 = 0;
    float u = 0;
    segment(spec.loop ? std::fmod(t, spec.length) : t, i0, u);
    // The closing frame is evaluated at exactly 0, so rounding in fmod cannot make its pose differ
    // from the first frame's.
    if (spec.loop && f == frames) segment(0, i0, u);
    long i = static_cast<long>(i0);
    size_t a = at(i - 1), b = at(i), c = at(i + 1), d = at(i + 2);
    for (size_t bone = 0; bone < sk.bones.size(); ++bone) {
      if (!used[bone]) continue;
      // Interpolates the degrees before converting to a quaternion, so a turn from 0 to 270 passes
      // through the angles between instead of taking the short way round.
      Vec3 e = CatmullRom(angles[a][bone], angles[b][bone], angles[c][bone], angles[d][bone], u);
      set.Rotation(static_cast<int>(bone), t, Euler(e));
    }
    if (rootMoves) {
      Vec3 r = CatmullRom(keys[a].root, keys[b].root, keys[c].root, keys[d].root, u);
      // Travel uses the unwrapped t, so a looping clip ends one full cycle of movement ahead of
      // its start.
      set.Position(kHips, t, sk.bones[kHips].localPosition + r + spec.velocity * t);
    }
  }
  clip.bones = set.Take();
  // Must follow Take(), because the soles are measured by sampling the finished tracks.
  if (spec.grounded) KeepSolesAboveGround(clip);
  return clip;
}

namespace {

const Vec3 kHeelFromAnkle(0, -0.06f, -0.05f);
const Vec3 kBallFromAnkle(0, -0.05f, 0.13f);
// Slightly less than the full leg length, so a planted leg keeps a small bend at the knee.
constexpr float kReach = 0.998f * (kThighLength + kShinLength);
constexpr float kFootSpread = 0.012f;  ///< Feet a little wider than the hips, so the swing clears the stance leg.

float Smooth(float u) { return SmoothStep(Clamp01(u)); }

// Using floor keeps negative input in range: -0.25 gives 0.75. Phase() relies on this for the foot
// that starts half a cycle late.
float Frac(float v) { return v - std::floor(v); }

struct FootState {
  Vec3 ankle{0};
  float pitch = 0;  ///< Foot pitch (degrees, > 0 toe down).
  float toe = 0;    ///< Toe bend against the foot (degrees).
  // Set only by Stance(); a swinging foot leaves it false, and Frame() then does not lower the
  // hips for it.
  bool stance = false;
};

class Gait {
 public:
  explicit Gait(const GaitSpec& s) : spec(s) {
    Vec3 d(s.direction.x, 0, s.direction.y);
    dir = Normalize(d);
  }

  // Phase 0 is the moment a foot lands. Foot 0 lands at t = 0 and foot 1 half a cycle later.
  float Phase(int foot, float t) const { return Frac(t / spec.cycle - (foot == 0 ? 0.0f : 0.5f)); }

  // Uses the same thresholds as Stance(), so the reported contact matches the foot's pose; change
  // both together. With a stance of 0.6, phase 0.03 is s = 0.05 of the way through the contact.
  FootContact Contact(int foot, float t) const {
    float q = Phase(foot, t);
    if (q >= spec.stance) return FootContact::Swing;
    float s = q / spec.stance;
    if (s < spec.heelShare && spec.heelStrike > 0) return FootContact::Heel;
    if (s > 1.0f - spec.toeShare && spec.toeOff > 0) return FootContact::Ball;
    return FootContact::Flat;
  }

  Vec3 Body(float t) const { return dir * (spec.speed * t); }

  /// The flat-foot ankle position of the stance centred on `tMid`.
  Vec3 Anchor(int foot, float tMid) const {
    float side = foot == 0 ? -1.0f : 1.0f;
    // The foot is planted where the body will be at mid-stance, shifted by the bias, so the body
    // passes over it.
    return Body(tMid) + dir * spec.footBias + Vec3(side * (kHipHalfWidth + kFootSpread), kAnkleHeight, 0.0f);
  }

  FootState Stance(const Vec3& anchor, float s) const {
    FootState f;
    f.stance = true;
    f.ankle = anchor;
    if (s < spec.heelShare && spec.heelStrike > 0) {
      float u = s / spec.heelShare;
      // Eases from toe up to flat: a strike of 20 degrees is at -5 halfway through the heel share.
      f.pitch = -spec.heelStrike * (1.0f - u) * (1.0f - u);
      // Turns the ankle about the heel's contact point, which stays fixed on the ground; at zero
      // pitch this gives the anchor again. The toe-off branch does the same about the ball.
      f.ankle = anchor + kHeelFromAnkle + AngleAxis(f.pitch, kVec3Right) * (-kHeelFromAnkle);
    } else if (s > 1.0f - spec.toeShare && spec.toeOff > 0) {
      float u = (s - (1.0f - spec.toeShare)) / spec.toeShare;
      f.pitch = spec.toeOff * u * u;
      // Cancels the foot's pitch, so the toes stay flat while the heel rises.
      f.toe = -f.pitch;
      f.ankle = anchor + kBallFromAnkle + AngleAxis(f.pitch, kVec3Right) * (-kBallFromAnkle);
    }
    return f;
  }

  FootState Foot(int foot, float t) const {
    float q = Phase(foot, t);
    // The landing time is the same for every t within one step, so the anchor derived from it does
    // not slide during stance.
    float start = t - q * spec.cycle;
    float mid = start + spec.stance * spec.cycle * 0.5f;
    if (q < spec.stance) return Stance(Anchor(foot, mid), q / spec.stance);
    // The swing runs from the end of this stance to the start of the next, so the ankle has no
    // jump at lift-off or landing.
    FootState from = Stance(Anchor(foot, mid), 1.0f), to = Stance(Anchor(foot, mid + spec.cycle), 0.0f);
    float u = (q - spec.stance) / (1.0f - spec.stance);
    float k = Smooth(u);
    FootState f;
    // Warps u so that the sine peaks at liftPeak: for 0.25 the exponent is 0.5, and 0.25 becomes
    // 0.5. The clamp keeps the logarithm away from zero.
    float shaped = std::pow(u, std::log(0.5f) / std::log(Clamp(spec.liftPeak, 0.05f, 0.95f)));
    f.ankle = Lerp(from.ankle, to.ankle, k) + kVec3Up * (spec.lift * std::sin(kPi * shaped));
    // Sideways steps cross: the trailing foot passes in front of the other, the leading one behind.
    if (std::fabs(dir.x) > 0.5f) {
      float side = foot == 0 ? -1.0f : 1.0f;
      float trailing = side * dir.x < 0 ? 1.0f : -1.0f;
      f.ankle.z += trailing * 0.07f * std::sin(kPi * u);
    }
    f.pitch = LerpUnclamped(from.pitch, to.pitch, k) + 10.0f * std::sin(kPi * u) * (spec.toeOff > 0 ? 1.0f : 0.0f);
    // The toes straighten within the first third of the swing; Smooth() clamps the rest to 1.
    f.toe = LerpUnclamped(from.toe, 0.0f, Smooth(u * 3.0f));
    return f;
  }

  ClipData Build() const {
    const SkeletonDef& sk = Skeleton();
    ClipData clip;
    clip.name = spec.name;
    clip.length = spec.cycle;
    clip.loop = true;
    clip.rootMotion = true;
    clip.rootMotionYaw = false;  // the pelvis twist swings about the line of travel
    TrackSet set(sk);
    int frames = FrameCount(spec.cycle, spec.sampleRate);
    for (int i = 0; i <= frames; ++i) Frame(set, spec.cycle * static_cast<float>(i) / static_cast<float>(frames));
    clip.bones = set.Take();
    return clip;
  }

 private:
  void Frame(TrackSet& set, float t) const {
    const SkeletonDef& sk = Skeleton();
    float p = t / spec.cycle;
    bool walking = spec.stance >= 0.5f;
    // Two bobs per cycle, one per step. The body is highest at mid-stance when walking and lowest
    // there when running.
    float bob = spec.bob * std::cos(4.0f * kPi * (p - spec.stance * 0.5f)) * (walking ? 1.0f : -1.0f);
    Vec3 hips = Body(t) + Vec3(0, kHipHeight - spec.hipDrop + bob, 0);
    float twist = spec.pelvisTwist * std::cos(2.0f * kPi * p);
    Quat hipsRot = Euler({spec.lean * 0.25f, twist, 0});
    FootState feet[2] = {Foot(0, t), Foot(1, t)};
    // Lower the hips where a planted foot would be out of reach, so contact never slips.
    for (int pass = 0; pass < 2; ++pass)
      for (int f = 0; f < 2; ++f) {
        if (!feet[f].stance) continue;
        Vec3 joint = hips + hipsRot * sk.bones[size_t(f == 0 ? kThighL : kThighR)].localPosition;
        Vec3 d = feet[f].ankle - joint;
        float horizontal2 = d.x * d.x + d.z * d.z;
        // The greatest joint height that still reaches the ankle: with a reach of 1.0 and a
        // horizontal offset of 0.6, it is 0.8 above it. The hips are only ever lowered, and before
        // their key is written.
        float needY = feet[f].ankle.y + std::sqrt(std::max(kReach * kReach - horizontal2, 0.0f));
        if (joint.y > needY) hips.y -= joint.y - needY;
      }
    set.Position(kHips, t, hips);
    set.Rotation(kHips, t, hipsRot);
    Vec3 forward = hipsRot * kVec3Forward;
    for (int f = 0; f < 2; ++f) Leg(set, t, f, hips, hipsRot, forward, feet[f]);

    // The twist shares from spine to head add up to -1, undoing the pelvis twist so the head keeps
    // facing ahead. Lean is complete at the chest (0.25 + 0.4 + 0.35), and neck and head take back
    // 0.8 of it.
    set.Rotation(kSpine, t, Euler({spec.lean * 0.4f, -twist * 0.6f, 0}));
    set.Rotation(kChest, t, Euler({spec.lean * 0.35f, -twist * 0.8f, 0}));
    set.Rotation(kNeck, t, Euler({-spec.lean * 0.5f, twist * 0.2f, 0}));
    set.Rotation(kHead, t, Euler({-spec.lean * 0.3f, twist * 0.2f, 0}));
    for (int f = 0; f < 2; ++f) {
      float side = f == 0 ? -1.0f : 1.0f;
      float swing = spec.armSwing * std::cos(2.0f * kPi * Phase(f, t));
      int upper = f == 0 ? kUpperArmL : kUpperArmR;
      set.Rotation(upper, t, Euler({swing + spec.lean * 0.3f, 0, side * 7.0f}));
      // The elbow bends further only on the negative half of the swing: -20 adds 10 degrees.
      float bend = spec.elbow + 0.5f * std::max(0.0f, -swing);
      set.Rotation(upper + 1, t, Euler({-bend, 0, 0}));
      set.Rotation(upper + 2, t, Euler({0, 0, -side * 4.0f}));
    }
  }

  // Solves the two-bone leg for a given ankle position. The pole picks the side the knee bends
  // towards, and the bones after the thigh must follow it in index order.
  void Leg(TrackSet& set, float t, int f, const Vec3& hips, const Quat& hipsRot, const Vec3& pole,
           const FootState& foot) const {
    const SkeletonDef& sk = Skeleton();
    int thigh = f == 0 ? kThighL : kThighR;
    const float a = kThighLength, b = kShinLength;
    Vec3 joint = hips + hipsRot * sk.bones[size_t(thigh)].localPosition;
    Vec3 d = foot.ankle - joint;
    // Keeps the three lengths a valid triangle, so the division and acos below hold. A target out
    // of reach is approached along the same line.
    float len = Clamp(Length(d), std::fabs(a - b) + 1e-3f, a + b - 1e-4f);
    Vec3 dn = Normalize(d);
    // Law of cosines for the angle at the hip: two bones of 0.4 and a distance of 0.64 give 0.8,
    // about 37 degrees, and so a knee bend of about 74.
    float cosA = Clamp((a * a + len * len - b * b) / (2.0f * a * len), -1.0f, 1.0f);
    float alpha = std::acos(cosA);
    Vec3 pp = Normalize(pole - dn * Dot(pole, dn));
    Vec3 thighDir = dn * std::cos(alpha) + pp * std::sin(alpha);
    Vec3 knee = joint + thighDir * a;
    Vec3 shinDir = Normalize(joint + dn * len - knee);
    Vec3 x = Normalize(Cross(pp, dn));
    Vec3 y = -thighDir;
    // The thigh points along its own -y, with x as the knee's hinge axis; the cross product
    // completes a right-handed frame.
    Mat3 frame(x, y, Cross(x, y));
    Quat thighWorld = NormalizeQuat(glm::quat_cast(frame));
    float kneeDeg = std::acos(Clamp(Dot(thighDir, shinDir), -1.0f, 1.0f)) * kRad2Deg;
    Quat shinLocal = AngleAxis(kneeDeg, kVec3Right);
    Quat shinWorld = thighWorld * shinLocal;
    // The pitch is set in world space, so a planted sole ignores the tilt of pelvis and leg.
    // Tracks hold rotations relative to the parent, hence the inverses below.
    Quat footWorld = AngleAxis(foot.pitch, kVec3Right);
    set.Rotation(thigh, t, Inverse(hipsRot) * thighWorld);
    set.Rotation(thigh + 1, t, shinLocal);
    set.Rotation(thigh + 2, t, Inverse(shinWorld) * footWorld);
    set.Rotation(thigh + 3, t, AngleAxis(foot.toe, kVec3Right));
  }

  GaitSpec spec;
  Vec3 dir;
};

}  // namespace

FootContact GaitContact(const GaitSpec& gait, int foot, float time) { return Gait(gait).Contact(foot, time); }

ClipData GaitClip(const GaitSpec& gait) { return Gait(gait).Build(); }

}  // namespace bay
