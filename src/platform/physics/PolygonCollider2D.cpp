/*
 * Turns the JSON list in `points` into polygons for the shape sink. outline() parses the list, and
 * both validate() and makeShapes() go through it, so they agree on what is malformed. makeShapes()
 * then fixes the winding, applies the offset and emits either the whole outline or triangles from
 * ear clipping, each point mapped to the body's space by the Placement. setPoints() replaces the
 * list from code and refreshes.
 */
#include "platform/physics/PolygonCollider2D.h"

#include "platform/engine/Registry.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <nlohmann/json.hpp>

namespace sb {

namespace {

// Twice the signed area of triangle o, a, b: positive for a left turn, negative for a right turn,
// 0 in a line. (0,0), (1,0), (0,1) gives 1.
float cross(Vec2 o, Vec2 a, Vec2 b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Shoelace sum: positive when counter-clockwise, so a unit square gives 1, and -1 with its points
// reversed.
float signedArea(const std::vector<Vec2>& p) {
    float a = 0;
    for (size_t i = 0, n = p.size(); i < n; ++i) {
        const Vec2& u = p[i];
        const Vec2& v = p[(i + 1) % n];
        a += u.x * v.y - v.x * u.y;
    }
    return a * 0.5f;
}

// Expects counter-clockwise points. Only a right turn fails, so points along a straight edge are
// accepted.
bool convex(const std::vector<Vec2>& p) {
    const size_t n = p.size();
    for (size_t i = 0; i < n; ++i)
        if (cross(p[i], p[(i + 1) % n], p[(i + 2) % n]) < 0) return false;
    return true;
}

// The border counts as inside, so a point lying on an ear's edge blocks that ear.
bool insideTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
    return cross(a, b, p) >= 0 && cross(b, c, p) >= 0 && cross(c, a, p) >= 0;
}

/// Ear clipping of a counter-clockwise simple polygon into triangles.
std::vector<std::array<Vec2, 3>> triangulate(std::vector<Vec2> p) {
    std::vector<std::array<Vec2, 3>> out;
    // A backstop only: each pass removes a point or breaks out, so 10 points need 7 passes against
    // a guard of 108.
    size_t guard = p.size() * p.size() + 8;
    while (p.size() > 3 && guard-- > 0) {
        const size_t n = p.size();
        bool clipped = false;
        for (size_t i = 0; i < n; ++i) {
            Vec2 a = p[(i + n - 1) % n], b = p[i], c = p[(i + 1) % n];
            if (cross(a, b, c) <= 0) continue; // reflex or flat corner
            bool empty = true;
            for (size_t k = 0; k < n && empty; ++k) {
                if (k == i || k == (i + 1) % n || k == (i + n - 1) % n) continue;
                if (insideTriangle(p[k], a, b, c)) empty = false;
            }
            if (!empty) continue;
            out.push_back({a, b, c});
            p.erase(p.begin() + long(i));
            clipped = true;
            break;
        }
        if (!clipped) break; // self-crossing outline: keep what was cut so far
    }
    if (p.size() == 3 && cross(p[0], p[1], p[2]) > 0) out.push_back({p[0], p[1], p[2]});
    return out;
}

} // namespace

void PolygonCollider2D::setPoints(const std::vector<Vec2>& pts) {
    nlohmann::json j = nlohmann::json::array();
    for (Vec2 v : pts)
        j.push_back({v.x, v.y});
    points = std::make_shared<const nlohmann::json>(std::move(j));
    refresh();
}

std::vector<Vec2> PolygonCollider2D::outline() const {
    std::vector<Vec2> out;
    if (!points || !points->is_array()) return out;
    for (const auto& e : *points) {
        // One bad entry empties the whole outline, so callers never build from half a list.
        if (!e.is_array() || e.size() != 2 || !e[0].is_number() || !e[1].is_number()) return {};
        double x = e[0].get<double>(), y = e[1].get<double>();
        // Read as double first: a huge value would not fit a float, and Box2D wants the world's scale.
        if (!(std::fabs(x) <= kMaxShapeSize && std::fabs(y) <= kMaxShapeSize)) return {};
        out.push_back({float(x), float(y)});
    }
    return out;
}

void PolygonCollider2D::validate(std::vector<std::string>& problems) const {
    Collider2D::validate(problems);
    if (!points) {
        problems.push_back("points: expected an array of at least 3 points [x, y]");
        return;
    }
    std::vector<Vec2> p = outline();
    if (p.size() < 3)
        problems.push_back(
            "points: expected an array of at least 3 points [x, y], each part from -1000 to 1000");
    else if (std::fabs(signedArea(p)) < 1e-6f)
        problems.push_back("points: the outline encloses no area");
}

void PolygonCollider2D::makeShapes(const Placement& place, ShapeSink& sink) const {
    std::vector<Vec2> p = outline();
    if (p.size() < 3) return;
    // convex() and triangulate() both read a left turn as an outward corner, so a clockwise
    // outline is reversed first.
    if (signedArea(p) < 0) std::reverse(p.begin(), p.end());
    for (Vec2& v : p)
        v += offset;
    auto emit = [&](const Vec2* pts, int n) {
        // Room for the largest caller: the convex branch passes at most 8 points, the triangles 3.
        Vec2 body[8];
        for (int i = 0; i < n; ++i)
            body[i] = place.toBody(pts[i]);
        sink.polygon(body, n);
    };
    if (p.size() <= 8 && convex(p)) {
        emit(p.data(), int(p.size()));
        return;
    }
    for (const auto& t : triangulate(p))
        emit(t.data(), 3);
}

} // namespace sb

void sb::PolygonCollider2D::reflect(TypeBuilder<PolygonCollider2D>& t) {
    reflectShared(t).field("points", &PolygonCollider2D::points);
}
