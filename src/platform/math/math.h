#pragma once
/// The game's vector maths: GLM types under our names, plus the few helpers whose edge cases the rules rely on.
/// Space is left-handed: x right, y up, z forward. Angles in the game's interface are degrees.

#include <cmath>
#include <cstdint>
#include <limits>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace bay {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat3 = glm::mat3;
using Mat4 = glm::mat4;
using IVec2 = glm::ivec2;

inline constexpr float kPi = 3.14159265358979f;
inline constexpr float kDeg2Rad = kPi / 180.0f;
inline constexpr float kRad2Deg = 180.0f / kPi;
inline constexpr float kEpsilon = 1e-5f;

inline const Vec3 kVec3Zero{0, 0, 0};
inline const Vec3 kVec3One{1, 1, 1};
inline const Vec3 kVec3Up{0, 1, 0};
inline const Vec3 kVec3Down{0, -1, 0};
inline const Vec3 kVec3Forward{0, 0, 1};
inline const Vec3 kVec3Back{0, 0, -1};
inline const Vec3 kVec3Right{1, 0, 0};
inline const Vec3 kVec3Left{-1, 0, 0};
inline const Quat kQuatIdentity{1, 0, 0, 0};

inline float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
/// Interpolation clamps t to [0, 1].
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
inline Vec3 Lerp(const Vec3& a, const Vec3& b, float t) { return a + (b - a) * Clamp01(t); }
inline Vec2 Lerp(const Vec2& a, const Vec2& b, float t) { return a + (b - a) * Clamp01(t); }
inline float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
/// The S-curve 3t² − 2t³: 0 at 0 and 1 at 1, with flat ends. t is not clamped.
inline float SmoothStep(float t) { return t * t * (3.0f - 2.0f * t); }
inline float InverseLerp(float a, float b, float v) { return a == b ? 0.0f : Clamp01((v - a) / (b - a)); }
/// Shortest signed difference between two angles in degrees, in (-180, 180].
float DeltaAngle(float current, float target);
float MoveTowards(float current, float target, float maxDelta);
Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDelta);
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed = std::numeric_limits<float>::infinity());
Vec3 SmoothDamp(const Vec3& current, const Vec3& target, Vec3& velocity, float smoothTime, float deltaTime,
                float maxSpeed = std::numeric_limits<float>::infinity());
float Repeat(float t, float length);
float PingPong(float t, float length);
float Sign(float v);  ///< 1 for zero and positive values, -1 for negative ones.

/// Converts to an integer, defined for every input: NaN gives 0, out-of-range values saturate.
int32_t FloatToInt(float v);
int32_t RoundToInt(float v);
int32_t FloorToInt(float v);
int32_t CeilToInt(float v);

float Length(const Vec3& v);
float SqrLength(const Vec3& v);
float Distance(const Vec3& a, const Vec3& b);
/// A zero (or not finite) vector normalises to zero.
Vec3 Normalize(const Vec3& v);
Vec2 Normalize(const Vec2& v);
float Dot(const Vec3& a, const Vec3& b);
Vec3 Cross(const Vec3& a, const Vec3& b);
Vec3 ProjectOnPlane(const Vec3& v, const Vec3& normal);
Vec3 Project(const Vec3& v, const Vec3& onNormal);
Vec3 ClampLength(const Vec3& v, float maxLength);
/// The point of the segment from a to b nearest p; a segment of no length is the point a.
Vec2 ClosestOnSegment(const Vec2& p, const Vec2& a, const Vec2& b);
Vec3 ClosestOnSegment(const Vec3& p, const Vec3& a, const Vec3& b);
/// Unsigned angle between two vectors in degrees.
float Angle(const Vec3& a, const Vec3& b);
float SignedAngle(const Vec3& from, const Vec3& to, const Vec3& axis);
bool IsFinite(const Vec3& v);
bool IsFinite(const Quat& q);

/// Euler angles in degrees, applied z, then x, then y; read back in [0, 360).
Quat QuatFromEuler(const Vec3& degrees);
Vec3 EulerFromQuat(const Quat& q);
/// The rotation's turn about the up axis alone: pitch and roll taken out, as a body stood up straight.
Quat YawOnly(const Quat& q);
Quat AngleAxis(float degrees, const Vec3& axis);
/// Rotation whose forward (+z) is `forward` and whose up is as close to `up` as it can be.
Quat LookRotation(const Vec3& forward, const Vec3& up = kVec3Up);
Quat FromToRotation(const Vec3& from, const Vec3& to);
Quat Slerp(const Quat& a, const Quat& b, float t);
Quat RotateTowards(const Quat& from, const Quat& to, float maxDegrees);
float Angle(const Quat& a, const Quat& b);
Quat Inverse(const Quat& q);
Quat NormalizeQuat(const Quat& q);

Mat4 Compose(const Vec3& position, const Quat& rotation, const Vec3& scale);

}  // namespace bay
