// Rasters kept between runs: a second run draws the same frame from the folder without rasterising,
// and whatever is found there is checked before it is used: a damaged, cut, foreign or swapped entry
// is ignored and made again, never drawn and never a crash.
#include <SDL.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <functional>

#include "RenderFixture.h"
#include "platform/render/SpriteRaster.h"
#include "platform/render/SpriteRasterCache.h"

using namespace sb;
using namespace rendertest;
namespace fs = std::filesystem;

namespace {

struct Drawn {
    SpriteRasterCache::Counts counts;
    std::vector<uint32_t> pixels; ///< a grid over the frame
};

// One run of the drawing fixture over the cache folder `dir`, as a new process would make it.
Drawn drawOnce(const std::string& dir) {
    EngineOptions o;
    o.assetsDir = fixtureAssets();
    o.settingsPath = ":memory:";
    o.rasterCacheDir = dir;
    Engine engine(o);
    registerAll(engine.registry());
    RenderOptions ro;
    ro.headless = true;
    ro.drawEveryFrame = true;
    auto r = std::make_unique<RenderSystem>(engine, ro);
    RenderSystem* render = r.get();
    engine.addSubsystem(std::move(r));
    EXPECT_TRUE(engine.loadSceneFile(fixtureScene("draw")));
    for (int i = 0; i < 2; ++i)
        engine.runFrame(1.0f / 60.0f);
    Drawn run;
    run.counts = render->rasters().counts();
    for (int y = 4; y < 720; y += 12)
        for (int x = 4; x < 1280; x += 12) {
            Rgba8 p = render->pixel(x, y);
            run.pixels.push_back(uint32_t(p.r) << 24 | uint32_t(p.g) << 16 | uint32_t(p.b) << 8 | p.a);
        }
    return run;
}

std::vector<fs::path> entries(const fs::path& dir) {
    std::vector<fs::path> out;
    std::error_code ec;
    for (auto& e : fs::directory_iterator(dir, ec))
        if (e.path().extension() == ".raster") out.push_back(e.path());
    std::sort(out.begin(), out.end());
    return out;
}

std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}
void writeAll(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << bytes;
}

fs::path freshDir(const std::string& name) {
    fs::path dir = tempDir() / ("rasters-" + name);
    fs::remove_all(dir);
    return dir;
}

} // namespace

TEST(RasterCache, ASecondRunDrawsTheSameFrameFromTheFolder) {
    fs::path dir = freshDir("second");
    Drawn fresh = drawOnce("");
    Drawn first = drawOnce(dir.string());
    EXPECT_GT(first.counts.made, 0);
    EXPECT_EQ(first.counts.stored, first.counts.made - 1); // all but the PNG
    EXPECT_EQ(int(entries(dir).size()), first.counts.stored);
    Drawn second = drawOnce(dir.string());
    // Turned sprites read their raster a second time for the software renderer's own turning.
    EXPECT_GE(second.counts.hits, first.counts.stored);
    EXPECT_EQ(second.counts.made, 1); // the PNG is its own raster
    EXPECT_EQ(second.counts.rejected, 0);
    EXPECT_EQ(second.counts.stored, 0);
    EXPECT_EQ(first.pixels, fresh.pixels);
    EXPECT_EQ(second.pixels, fresh.pixels);
}

TEST(RasterCache, ABadEntryIsIgnoredAndMadeAgain) {
    // Each kind of damage to every entry: the run rasterises afresh, draws the same frame, and
    // leaves good entries that the next run reads back.
    const Drawn fresh = drawOnce("");
    struct Damage {
        const char* what;
        std::function<void(const fs::path&, std::string&)> apply; ///< edits the bytes (or the file)
    };
    const Damage damages[] = {
        {"cut short", [](const fs::path&, std::string& b) { b.resize(b.size() / 2); }},
        {"only a header", [](const fs::path&, std::string& b) { b.resize(40); }},
        {"empty", [](const fs::path&, std::string& b) { b.clear(); }},
        {"zeroed", [](const fs::path&, std::string& b) { std::fill(b.begin(), b.end(), '\0'); }},
        {"a pixel changed", [](const fs::path&, std::string& b) { b[b.size() - 3] ^= 0x5a; }},
        {"another magic", [](const fs::path&, std::string& b) { b[0] = 'X'; }},
        {"a larger size claimed",
         [](const fs::path&, std::string& b) {
             b[16] = char(0xff);
             b[17] = char(0xff);
         }},
        {"a byte longer", [](const fs::path&, std::string& b) { b.push_back('x'); }},
        {"a folder in its place",
         [](const fs::path& p, std::string& b) {
             b.clear();
             fs::remove(p);
             fs::create_directory(p);
         }},
        {"a link in its place",
         [](const fs::path& p, std::string& b) {
             b.clear();
             fs::path target = p.string() + ".target";
             fs::rename(p, target);
             fs::create_symlink(target, p);
         }},
    };
    for (const Damage& d : damages) {
        SCOPED_TRACE(d.what);
        fs::path dir = freshDir("bad");
        drawOnce(dir.string());
        std::vector<fs::path> made = entries(dir);
        ASSERT_FALSE(made.empty());
        for (const fs::path& p : made) {
            std::string bytes = readAll(p);
            d.apply(p, bytes);
            if (fs::is_regular_file(fs::symlink_status(p))) writeAll(p, bytes);
        }
        Drawn damaged = drawOnce(dir.string());
        EXPECT_GE(damaged.counts.made, int(made.size()) + 1); // every picture made again, and the PNG
        EXPECT_EQ(damaged.pixels, fresh.pixels);
        if (fs::is_directory(made[0])) continue; // nothing can be written over a folder
        EXPECT_EQ(damaged.counts.stored, int(made.size()));
        Drawn after = drawOnce(dir.string());
        EXPECT_GE(after.counts.hits, int(made.size()));
        EXPECT_EQ(after.counts.made, 1);
        EXPECT_EQ(after.pixels, fresh.pixels);
    }
}

TEST(RasterCache, AnEntryOfAnotherPictureIsNotUsed) {
    // Entries swapped between two pictures (same folder, other names): each is refused by its key.
    fs::path dir = freshDir("swap");
    const Drawn fresh = drawOnce(dir.string());
    std::vector<fs::path> made = entries(dir);
    ASSERT_GE(made.size(), 2u);
    std::string a = readAll(made[0]), b = readAll(made[1]);
    writeAll(made[0], b);
    writeAll(made[1], a);
    Drawn swapped = drawOnce(dir.string());
    EXPECT_EQ(swapped.counts.rejected, 2);
    EXPECT_EQ(swapped.pixels, fresh.pixels);
}

TEST(RasterCache, TheFolderStaysUnderItsBudgetAndForeignFilesAreLeftAlone) {
    fs::path dir = freshDir("budget");
    fs::create_directories(dir);
    writeAll(dir / "notes.txt", std::string(4096, 'n'));
    writeAll(dir / "0123456789abcdef.raster.tmp-12", std::string(4096, 't')); // a killed writer's
    writeAll(dir / "0123456789abcdeF.raster", std::string(4096, 'x'));        // not our name
    Engine engine([] {
        EngineOptions o;
        o.assetsDir = fixtureAssets();
        o.settingsPath = ":memory:";
        return o;
    }());
    auto sprite = engine.assets().sprite("red");
    ASSERT_TRUE(sprite);
    // Room for two pictures of up to 66x66: every new one pushes out the one used longest ago.
    SpriteRasterCache cache(dir.string(), 2 * (66 * 66 * 4 + 40) + 100);
    for (int size = 60; size < 66; ++size) {
        bool opaque = false;
        std::string error;
        SDL_Surface* img = cache.raster(*sprite, size, size, RasterPart{}, opaque, &error);
        ASSERT_NE(img, nullptr) << error;
        EXPECT_NEAR(img->w, size, 1); // the rasteriser may round a side up
        SDL_FreeSurface(img);
        int64_t held = 0;
        for (const fs::path& p : entries(dir))
            if (p.filename() != "0123456789abcdeF.raster") held += int64_t(fs::file_size(p));
        EXPECT_LE(held, 2 * (66 * 66 * 4 + 40) + 100);
    }
    EXPECT_EQ(cache.counts().stored, 6);
    EXPECT_EQ(entries(dir).size(), 2u + 1u); // the two newest and the foreign name
    EXPECT_TRUE(fs::exists(dir / "notes.txt"));
    EXPECT_TRUE(fs::exists(dir / "0123456789abcdeF.raster"));
    EXPECT_FALSE(fs::exists(dir / "0123456789abcdef.raster.tmp-12"));
}

TEST(RasterCache, APartOfAPictureIsRasterisedAlone) {
    // The right half of a picture whose left half is red and right half blue (the stripes fixture
    // is a PNG, so an SVG of our own here).
    const std::string svg =
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="200" height="100" viewBox="0 0 20 10">
      <rect x="0" y="0" width="10" height="10" fill="#ff0000"/><rect x="10" y="0" width="10" height="10" fill="#0000ff"/></svg>)";
    SDL_Surface* whole = rasteriseSvg(svg, 40, 20, RasterPart{});
    SDL_Surface* right = rasteriseSvg(svg, 20, 20, RasterPart{0.5f, 0, 1, 1});
    SDL_Surface* corner = rasteriseSvg(svg, 10, 10, RasterPart{0.25f, 0.5f, 0.5f, 1});
    ASSERT_TRUE(whole && right && corner);
    EXPECT_EQ(whole->w, 40);
    EXPECT_EQ(right->w, 20);
    EXPECT_EQ(right->h, 20);
    EXPECT_EQ(corner->w, 10);
    auto at = [](SDL_Surface* s, int x, int y) {
        Uint8 r, g, b, a;
        SDL_GetRGBA(static_cast<Uint32*>(s->pixels)[y * (s->pitch / 4) + x], s->format, &r, &g, &b, &a);
        return std::array<int, 4>{r, g, b, a};
    };
    EXPECT_EQ(at(whole, 5, 10), (std::array<int, 4>{255, 0, 0, 255}));
    EXPECT_EQ(at(whole, 35, 10), (std::array<int, 4>{0, 0, 255, 255}));
    for (int x : {1, 10, 18})
        EXPECT_EQ(at(right, x, 10), (std::array<int, 4>{0, 0, 255, 255})) << x;
    EXPECT_EQ(at(corner, 5, 5), (std::array<int, 4>{255, 0, 0, 255}));
    SDL_FreeSurface(whole);
    SDL_FreeSurface(right);
    SDL_FreeSurface(corner);
    // A text without a root element or size cannot be cut.
    std::string out;
    EXPECT_FALSE(svgPart("<g/>", RasterPart{0, 0, 0.5f, 1}, out));
    EXPECT_FALSE(svgPart("<svg>", RasterPart{0, 0, 0.5f, 1}, out));
}

TEST(RasterCache, OfAPictureCutToWhatShowsOnlyTheFirstViewIsKept) {
    // A background many screens wide: the start's view comes back next run, the views a pan moves
    // to seldom do, and each is the size of the screen.
    fs::path dir = freshDir("parts");
    EngineOptions o;
    o.assetsDir = fixtureAssets();
    o.settingsPath = ":memory:";
    o.rasterCacheDir = dir.string();
    Engine engine(o);
    registerAll(engine.registry());
    RenderOptions ro;
    ro.drawEveryFrame = true;
    auto r = std::make_unique<RenderSystem>(engine, ro);
    RenderSystem* render = r.get();
    engine.addSubsystem(std::move(r));
    std::string scene = (tempDir() / "parts.json").string();
    std::ofstream(scene) << R"({"objects": [
      {"name": "Main Camera", "tag": "MainCamera", "components": [{"type": "Camera", "orthographicSize": 1}]},
      {"name": "Back", "components": [{"type": "SpriteRenderer", "sprite": "quarters"}]}]})";
    ASSERT_TRUE(engine.loadSceneFile(scene));
    engine.runFrame(1 / 60.f);
    for (float x : {-6.0f, 6.0f, 12.0f}) {
        engine.scene()->mainCamera()->gameObject().setLocalPosition({x, 0, -10});
        engine.runFrame(1 / 60.f);
    }
    EXPECT_EQ(render->rasters().counts().made, 4);
    EXPECT_EQ(render->rasters().counts().stored, 1);
    EXPECT_EQ(entries(dir).size(), 1u);
}
