/*
 * Does plain float arithmetic part by part; normalized() alone guards its division. The angle
 * constants convert to and from the radians that std::cos and std::sin work in.
 */
#pragma once
// Small value types shared by every engine area. World units are metres, angles degrees.
#include <cmath>

namespace sb {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kDegToRad = kPi / 180.0f;
constexpr float kRadToDeg = 180.0f / kPi;

struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    // s must not be zero: the parts would become infinite or NaN, with no error raised.
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    Vec2& operator+=(Vec2 o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    Vec2& operator-=(Vec2 o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    // Compares exactly, so results that differ only by rounding are unequal.
    constexpr bool operator==(const Vec2&) const = default;
    float length() const { return std::sqrt(x * x + y * y); }
    float dot(Vec2 o) const { return x * o.x + y * o.y; }
    /// Rotates by an angle in degrees, counter-clockwise.
    Vec2 rotated(float degrees) const {
        // With y up, (1, 0) turned by 90 gives about (0, 1), as c is near 0 and s is 1. Where y
        // points down, the same turn looks clockwise.
        float c = std::cos(degrees * kDegToRad), s = std::sin(degrees * kDegToRad);
        return {x * c - y * s, x * s + y * c};
    }
};

struct Vec3 {
    float x = 0, y = 0, z = 0;
    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
    // Not explicit, so a Vec2 can be passed where a Vec3 is expected and gets z = 0.
    constexpr Vec3(Vec2 v, float z_ = 0) : x(v.x), y(v.y), z(z_) {}
    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr bool operator==(const Vec3&) const = default;
    constexpr Vec2 xy() const { return {x, y}; }
    float length() const { return std::sqrt(x * x + y * y + z * z); }
    /// Unit vector, or zero when the length is 0.00001 or less (the game's push rule).
    Vec3 normalized() const {
        float l = length();
        // (3, 4, 0) has length 5 and gives (0.6, 0.8, 0). A NaN length fails the test too and
        // gives zero.
        return l > 0.00001f ? Vec3{x / l, y / l, z / l} : Vec3{};
    }
};

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr bool operator==(const Color&) const = default;
};

inline float clampf(float v, float lo, float hi) {
    // A NaN v fails both tests and comes back unchanged.
    return v < lo ? lo : (v > hi ? hi : v);
}

} // namespace sb
