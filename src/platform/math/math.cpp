/*
 * Does the scalar, vector and quaternion arithmetic behind movement and turning: wrapping, easing,
 * projecting, measuring angles and building rotations. Angles go in and out in degrees and become
 * radians only around the trigonometry. The functions keep no state, so an easing velocity lives
 * with the caller. A zero-length direction comes out of `Normalize` as exact zero, which the
 * rotation builders test for and answer with identity.
 */
#include "platform/math/math.h"

#include <algorithm>

namespace bay {

// The shorter signed turn, above -180 and up to 180: from 350 to 10 the difference -340 wraps to
// 20, and from 10 to 350 it wraps to 340 and becomes -20.
float DeltaAngle(float current, float target) {
  float d = Repeat(target - current, 360.0f);
  if (d > 180.0f) d -= 360.0f;
  return d;
}

float MoveTowards(float current, float target, float maxDelta) {
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + Sign(target - current) * maxDelta;
}

Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDelta) {
  Vec3 d = target - current;
  float len = Length(d);
  // The zero test guards the division below when `maxDelta` is negative, which steps away from the
  // target.
  if (len <= maxDelta || len == 0.0f) return target;
  return current + d / len * maxDelta;
}

// A critically damped spring; `velocity` must be carried from call to call. The polynomial in `x`
// approximates e^x, which keeps long frames stable.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime, float maxSpeed) {
  smoothTime = std::max(0.0001f, smoothTime);
  float omega = 2.0f / smoothTime;
  float x = omega * deltaTime;
  float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  float originalTo = target;
  float maxChange = maxSpeed * smoothTime;
  // Limits speed by limiting the lead: with `maxSpeed` 10 and `smoothTime` 0.5 the spring chases a
  // point at most 5 units away.
  change = Clamp(change, -maxChange, maxChange);
  target = current - change;
  float temp = (velocity + omega * change) * deltaTime;
  velocity = (velocity - omega * temp) * exp;
  float output = target + (change + temp) * exp;
  // True once the output reaches or passes the real target from either side; it then lands there
  // exactly and the velocity becomes zero.
  if ((originalTo - current > 0.0f) == (output > originalTo)) {
    output = originalTo;
    velocity = deltaTime > 0 ? (output - originalTo) / deltaTime : 0.0f;
  }
  return output;
}

// Each axis is eased alone, so `maxSpeed` bounds each component, not the length of the motion.
Vec3 SmoothDamp(const Vec3& current, const Vec3& target, Vec3& velocity, float smoothTime, float deltaTime,
                float maxSpeed) {
  Vec3 out;
  for (int i = 0; i < 3; ++i) out[i] = SmoothDamp(current[i], target[i], velocity[i], smoothTime, deltaTime, maxSpeed);
  return out;
}

float Repeat(float t, float length) {
  if (length == 0.0f) return 0.0f;
  // Floor, unlike fmod, wraps negatives upwards: -30 over 360 gives 330. A tiny negative `t` can
  // round to `length` itself.
  return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}

// With length 3, a `t` of 4 stays 4 within the period of 6 and gives 3 - |4 - 3| = 2.
float PingPong(float t, float length) {
  t = Repeat(t, length * 2.0f);
  return length - std::fabs(t - length);
}

float Sign(float v) { return v >= 0.0f ? 1.0f : -1.0f; }

// Casting an out-of-range float is undefined, so values saturate first. 2147483520 is the largest
// float below 2^31.
int32_t FloatToInt(float v) {
  if (std::isnan(v)) return 0;
  if (v >= 2147483520.0f) return std::numeric_limits<int32_t>::max();
  if (v <= -2147483648.0f) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(v);
}
// Under the default rounding mode halves go to the even neighbour: 2.5 gives 2, 3.5 gives 4.
int32_t RoundToInt(float v) { return FloatToInt(std::nearbyint(v)); }
int32_t FloorToInt(float v) { return FloatToInt(std::floor(v)); }
int32_t CeilToInt(float v) { return FloatToInt(std::ceil(v)); }

float Length(const Vec3& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }
float SqrLength(const Vec3& v) { return v.x * v.x + v.y * v.y + v.z * v.z; }
float Distance(const Vec3& a, const Vec3& b) { return Length(a - b); }

Vec3 Normalize(const Vec3& v) {
  float len = Length(v);
  // Written as a negated comparison so that a NaN length also yields zero.
  if (!(len > kEpsilon) || !std::isfinite(len)) return kVec3Zero;
  return v / len;
}

Vec2 Normalize(const Vec2& v) {
  float len = std::sqrt(v.x * v.x + v.y * v.y);
  if (!(len > kEpsilon) || !std::isfinite(len)) return Vec2(0);
  return v / len;
}

float Dot(const Vec3& a, const Vec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vec3 Cross(const Vec3& a, const Vec3& b) { return glm::cross(a, b); }
Vec3 ProjectOnPlane(const Vec3& v, const Vec3& normal) {
  float sq = Dot(normal, normal);
  // Without a usable normal the vector stays whole while `Project` gives zero, so the two parts
  // still add up to `v`.
  if (sq < kEpsilon * kEpsilon) return v;
  return v - normal * (Dot(v, normal) / sq);
}
Vec3 Project(const Vec3& v, const Vec3& onNormal) {
  float sq = Dot(onNormal, onNormal);
  if (sq < kEpsilon * kEpsilon) return kVec3Zero;
  return onNormal * (Dot(v, onNormal) / sq);
}
namespace {
template <class V>
V ClosestOn(const V& p, const V& a, const V& b) {
  const V ab = b - a;
  const float length2 = glm::dot(ab, ab);
  if (!(length2 > 0)) return a;
  // The clamp keeps the point between the ends: for a (0,0), b (10,0) and p (12,5), 120 / 100 is
  // cut to 1, giving b.
  return a + ab * std::clamp(glm::dot(p - a, ab) / length2, 0.0f, 1.0f);
}
}  // namespace

Vec2 ClosestOnSegment(const Vec2& p, const Vec2& a, const Vec2& b) { return ClosestOn(p, a, b); }
Vec3 ClosestOnSegment(const Vec3& p, const Vec3& a, const Vec3& b) { return ClosestOn(p, a, b); }

Vec3 ClampLength(const Vec3& v, float maxLength) {
  float sq = SqrLength(v);
  if (sq > maxLength * maxLength) return v / std::sqrt(sq) * maxLength;
  return v;
}

float Angle(const Vec3& a, const Vec3& b) {
  float denom = std::sqrt(SqrLength(a) * SqrLength(b));
  if (denom < 1e-15f) return 0.0f;
  // Rounding can push the cosine just past 1, where acos would return NaN.
  return std::acos(Clamp(Dot(a, b) / denom, -1.0f, 1.0f)) * kRad2Deg;
}

float SignedAngle(const Vec3& from, const Vec3& to, const Vec3& axis) {
  float a = Angle(from, to);
  return Dot(axis, Cross(from, to)) < 0.0f ? -a : a;
}

bool IsFinite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool IsFinite(const Quat& q) {
  return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

Quat AngleAxis(float degrees, const Vec3& axis) {
  Vec3 n = Normalize(axis);
  if (n == kVec3Zero) return kQuatIdentity;
  return glm::angleAxis(degrees * kDeg2Rad, n);
}

Quat QuatFromEuler(const Vec3& d) {
  return AngleAxis(d.y, kVec3Up) * AngleAxis(d.x, kVec3Right) * AngleAxis(d.z, kVec3Forward);
}

static float WrapDegrees(float a) {
  a = std::fmod(a, 360.0f);
  if (a < 0.0f) a += 360.0f;
  // A tiny negative angle plus 360 rounds to exactly 360, which must become 0.
  if (a >= 360.0f) a -= 360.0f;
  return a;
}

Vec3 EulerFromQuat(const Quat& qIn) {
  Quat q = NormalizeQuat(qIn);
  Mat3 m = glm::mat3_cast(q);
  // m[column][row]; for R = Ry * Rx * Rz: m[2][1] = -sin(x).
  float sx = -m[2][1];
  float x, y, z;
  // Within about a quarter degree of straight up or down, y and z turn about the same axis. Roll
  // is set to 0 and yaw takes both: (90, 30, 10) reads back as (90, 20, 0).
  if (sx > 0.99999f || sx < -0.99999f) {
    x = std::asin(Clamp(sx, -1.0f, 1.0f));
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0.0f;
  } else {
    x = std::asin(sx);
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  }
  return {WrapDegrees(x * kRad2Deg), WrapDegrees(y * kRad2Deg), WrapDegrees(z * kRad2Deg)};
}

Quat YawOnly(const Quat& q) { return QuatFromEuler(Vec3(0, EulerFromQuat(q).y, 0)); }

Quat LookRotation(const Vec3& forward, const Vec3& up) {
  Vec3 f = Normalize(forward);
  if (f == kVec3Zero) return kQuatIdentity;
  Vec3 r = Normalize(Cross(up, f));
  // `up` is parallel to the view or zero, so another axis supplies the right vector; a nearly
  // vertical view cannot use world up either.
  if (r == kVec3Zero) r = Normalize(Cross(std::fabs(f.y) < 0.99f ? kVec3Up : kVec3Right, f));
  Vec3 u = Cross(f, r);
  Mat3 m(r, u, f);
  return NormalizeQuat(glm::quat_cast(m));
}

Quat FromToRotation(const Vec3& from, const Vec3& to) {
  Vec3 a = Normalize(from), b = Normalize(to);
  if (a == kVec3Zero || b == kVec3Zero) return kQuatIdentity;
  float d = Clamp(Dot(a, b), -1.0f, 1.0f);
  if (d > 0.999999f) return kQuatIdentity;
  // Opposite directions have no usable cross product, and any perpendicular axis serves for the
  // half turn. The second choice covers `a` lying along the right axis.
  if (d < -0.999999f) {
    Vec3 axis = Normalize(Cross(kVec3Right, a));
    if (axis == kVec3Zero) axis = Normalize(Cross(kVec3Up, a));
    return AngleAxis(180.0f, axis);
  }
  return AngleAxis(std::acos(d) * kRad2Deg, Cross(a, b));
}

Quat Slerp(const Quat& a, const Quat& b, float t) { return NormalizeQuat(glm::slerp(a, b, Clamp01(t))); }

float Angle(const Quat& a, const Quat& b) {
  // q and -q are the same rotation, hence the absolute value. The dot product is the cosine of
  // half the angle, so rotations less than about 0.16 degrees apart read as 0.
  float d = std::fabs(glm::dot(NormalizeQuat(a), NormalizeQuat(b)));
  return d > 0.999999f ? 0.0f : std::acos(std::min(d, 1.0f)) * 2.0f * kRad2Deg;
}

Quat RotateTowards(const Quat& from, const Quat& to, float maxDegrees) {
  float angle = Angle(from, to);
  // Avoids dividing by zero and settles exactly on `to`. Otherwise, 90 degrees apart with a limit
  // of 30 slerps a third of the way.
  if (angle == 0.0f) return to;
  return Slerp(from, to, std::min(1.0f, maxDegrees / angle));
}

Quat Inverse(const Quat& q) { return glm::inverse(q); }

Quat NormalizeQuat(const Quat& q) {
  float len = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
  if (!(len > 1e-12f) || !std::isfinite(len)) return kQuatIdentity;
  return Quat(q.w / len, q.x / len, q.y / len, q.z / len);
}

// Scaling the rotation's columns makes scale act first, along the object's own axes, then
// rotation, then translation.
Mat4 Compose(const Vec3& position, const Quat& rotation, const Vec3& scale) {
  Mat4 m = glm::mat4_cast(rotation);
  m[0] *= scale.x;
  m[1] *= scale.y;
  m[2] *= scale.z;
  m[3] = Vec4(position, 1.0f);
  return m;
}

}  // namespace bay
