// Numbers a scene file hands to Box2D are refused outside a sensible range, with the file, the JSON
// path and the range, before anything reaches the physics world.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "PhysicsTestSupport.h"

using namespace sb;
using namespace sbtest;

namespace {
// One row per refused number. The component text is spliced in as the only component of the only
// object, so each expected path starts with /objects/0/components/0.
struct RangeCase {
    const char* name;
    const char* component; // one component of a lone object
    // Compared whole, so it must be exact: a bad box width is reported at size/0, while a bad
    // polygon point is reported at the component itself.
    const char* path;      // the JSON path the problem must name
    // Searched for inside the message, so a fragment such as "from 0 to" matches whatever the
    // upper limit is.
    const char* expected;  // a piece of the message
};

// 1e39 is beyond the largest float (about 3.4e38), yet its message must still show 1e+39, so the
// number has to be reported as written and not after narrowing to infinity.
const RangeCase kRangeCases[] = {
    {"negative damping", R"({"type": "Rigidbody2D", "linearDamping": -1})",
     "/objects/0/components/0/linearDamping", "from 0 to 1000, got -1"},
    {"negative angular damping", R"({"type": "Rigidbody2D", "angularDamping": -0.5})",
     "/objects/0/components/0/angularDamping", "from 0 to 1000"},
    {"negative mass", R"({"type": "Rigidbody2D", "mass": -2})", "/objects/0/components/0/mass", "from 0 to"},
    {"bounciness far too high", R"({"type": "BoxCollider2D", "bounciness": 1e308})",
     "/objects/0/components/0/bounciness", "from 0 to 1, got 1e+308"},
    {"bounciness just above 1", R"({"type": "CircleCollider2D", "bounciness": 1.01})",
     "/objects/0/components/0/bounciness", "from 0 to 1"},
    {"negative friction", R"({"type": "BoxCollider2D", "friction": -1})", "/objects/0/components/0/friction",
     "from 0 to"},
    {"box of 65535", R"({"type": "BoxCollider2D", "size": [65535, 1]})", "/objects/0/components/0/size/0",
     "more than 0 and up to 1000"},
    {"box of 1.8e19", R"({"type": "BoxCollider2D", "size": [1, 1.8e19]})", "/objects/0/components/0/size/1",
     "up to 1000"},
    {"box of no width", R"({"type": "BoxCollider2D", "size": [0, 1]})", "/objects/0/components/0/size/0",
     "more than 0"},
    {"negative radius", R"({"type": "CircleCollider2D", "radius": -1})", "/objects/0/components/0/radius",
     "more than 0"},
    {"float overflow in a float field", R"({"type": "BoxCollider2D", "density": 1e39})",
     "/objects/0/components/0/density", "got 1e+39"},
    {"huge polygon point", R"({"type": "PolygonCollider2D", "points": [[0, 0], [1e30, 0], [0, 1]]})",
     "/objects/0/components/0", "each part from -1000 to 1000"},
};
} // namespace

TEST(ContentRangeTest, OutOfRangeNumbersAreRefusedWithPathAndRange) {
    EngineOptions o;
    o.assetsDir = kAssets;
    o.settingsPath = ":memory:";
    Engine engine(o);
    registerTestComponents(engine.registry());
    // The process id keeps test processes running side by side from overwriting each other's file.
    auto dir = std::filesystem::temp_directory_path() / ("stickbox-range-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::string file = (dir / "bad.json").string();
    for (const RangeCase& c : kRangeCases) {
        SCOPED_TRACE(c.name);
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the check reads it. Opening it again truncates the previous row's scene.
        std::ofstream(file) << R"({"objects": [{"name": "a", "components": [)" << c.component << "]}]}";
        std::vector<AssetProblem> problems;
        EXPECT_FALSE(checkSceneFile(engine, file, problems));
        bool found = false;
        // File, path and message must all match in one and the same problem; further problems
        // beside it do not fail the row.
        for (auto& p : problems)
            found |= p.file == file && p.path == c.path && p.message.find(c.expected) != std::string::npos;
        EXPECT_TRUE(found) << (problems.empty() ? "no problem" : problems.front().str());
        // The loader refuses the same file the check refuses.
        EXPECT_FALSE(engine.loadSceneFile(file));
    }
    // The loop uses only EXPECT checks, which carry on after a failure, so a failed row still
    // reaches this cleanup.
    std::filesystem::remove_all(dir);
}
