#pragma once
// The world's scale, for what content files may say: positions within ±kWorldExtent world units,
// shape sizes up to kMaxShapeSize, and any other number within ±kMaxFileNumber. Box2D is tuned for
// bodies of 0.1 to 10 units; these bounds are far outside that yet keep every value a sane float.

namespace sb {

inline constexpr double kWorldExtent = 10000;
inline constexpr double kMaxShapeSize = 1000;
inline constexpr double kMaxFileNumber = 1e6;

} // namespace sb
