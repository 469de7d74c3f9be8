#pragma once
// A saved sandbox as a file: the spawned items (ObjectSnapshot), the figure's body parts and health,
// and the camera, with the file's format and the game's version. Files are written atomically
// (sb::writeFileAtomically: the previous save stays whole until the new one replaces it) and read
// back whole: every field is checked before a caller sees any of it, so a damaged or foreign file is
// refused as a whole, never half-read.
//
// As JSON:
//   {"format": 1, "game": "0.1", "savedAt": UNIX_SECONDS,
//    "camera": {"position": [x, y], "size": S, "zoomTarget": T},
//    "figure": {"health": H, "parts": [{"child": I, "position": [x, y], "rotation": DEGREES,
//               "velocity": [vx, vy], "angularVelocity": DEGREES_PER_S}, ...]}   (or null)
//    "items": [ObjectSnapshot, ...]}
// Nothing in it names a file: the items name their template, which the game looks up among the
// inventory's own templates and nowhere else.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "figure/Stick.h"
#include "platform/app/ObjectSnapshot.h"
#include "platform/engine/Math.h"

namespace sb {
class FileLayer;
}

namespace stickbox {

/// One body part of the figure: its place among the figure root's children, its world pose and
/// its body's velocities.
struct SavedPart {
    int child = 0;
    sb::Vec2 position;         ///< world units
    float rotation = 0;        ///< degrees about z
    sb::Vec2 velocity;         ///< units/s
    float angularVelocity = 0; ///< degrees/s
};

struct SandboxFile {
    /// The layout this build writes and the only one it reads: a file of another format (older or
    /// newer) is refused whole. Raise it whenever the layout changes meaning.
    static constexpr int kFormat = 1;

    int format = kFormat;
    /// The version of the game that wrote it (sb::gameVersion() when written by this build).
    std::string game;
    /// When it was written, in seconds since 1970 (UTC); 0 when unknown.
    int64_t savedAt = 0;

    struct Camera {
        sb::Vec2 position;
        float size = 5;       ///< orthographic half height, world units
        float zoomTarget = 5; ///< where a zoom run in progress was heading
    } camera;

    struct Figure {
        int health = Stick::kFullHealth;
        std::vector<SavedPart> parts;
    };
    /// None when the figure was dead (a fresh one comes with the gift, as always).
    std::optional<Figure> figure;

    std::vector<sb::ObjectSnapshot> items;
};

/// The limits a file's numbers must keep (a save is outside input: a NaN or a far-off number would
/// poison the physics world or lose the camera).
inline constexpr float kSandboxMaxCoordinate = 1000; ///< |x|, |y| of any position
inline constexpr float kSandboxMaxSpeed = 10000;     ///< |v| per axis, and |degrees/s|
inline constexpr float kSandboxMinCameraSize = 0.5f;
inline constexpr float kSandboxMaxCameraSize = 50;
/// The most items a save holds: what the game plays within a frame's budget (the kill cam records
/// as many). A file with more is refused with that reason; a sandbox with more saves its newest.
inline constexpr int kSandboxMaxItems = 2048;
/// Far above a sandbox of thousands of items, far below what hurts a phone.
inline constexpr size_t kMaxSandboxFileBytes = 64u << 20;

/// The file's text (compact JSON), savedAt as the file has it.
std::string sandboxToText(const SandboxFile& file);
/// Reads and checks a whole file's text. nullopt with `error` saying what is wrong and where (the
/// JSON path of the field, what was expected): bad JSON, a truncated file, another format, a field
/// missing, of the wrong type or out of range.
std::optional<SandboxFile> sandboxFromText(std::string_view text, std::string& error);

/// sb::writeFileAtomically of sandboxToText, with savedAt the time now.
bool writeSandboxFile(sb::FileLayer& files, const std::string& path, const SandboxFile& file,
                      std::string& error);
/// Reads and checks a file (at most kMaxSandboxFileBytes). nullopt with `error` on failure; `missing`
/// (when given) tells a file that is simply not there from one that is bad.
std::optional<SandboxFile> readSandboxFile(sb::FileLayer& files, const std::string& path, std::string& error,
                                           bool* missing = nullptr);

/// The sandbox files that belong to the settings database at `settingsPath`: they sit beside it
/// and take its name ("settings.db" -> "settings.sandbox.json", "settings.save1.json", ...), so a
/// --settings elsewhere moves them along and two databases never share them. Empty for a memory
/// store (":memory:" or ""): nothing is saved then.
/// `slot` 0 is the sandbox that Continue offers, 1 to 3 the named saves.
std::string sandboxPath(const std::string& settingsPath, int slot);
/// Where a Continue file that this build refused goes when a new sandbox must be saved in its
/// place: "settings.sandbox.json" -> "settings.sandbox.refused.json", or "...refused-2.json" and
/// on when that is taken; "" when no name is free.
std::string refusedSandboxPath(sb::FileLayer& files, const std::string& continuePath);
/// Every file sandboxPath can name for `settingsPath`, with their older temporary names and the
/// first refused Continue file (for clean-up).
std::vector<std::string> sandboxFiles(const std::string& settingsPath);
inline constexpr int kSandboxSlots = 3;

} // namespace stickbox
