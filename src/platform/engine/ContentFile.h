#pragma once
// Reading the files the game is given (scenes, prefabs, the scene list, the config, input scripts):
// regular files only, each kind with a size limit, JSON with a nesting limit, and values described
// without writing them out whole. Every message names the file.
#include <cstddef>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace sb {

/// Size limits per kind of file: far above anything shipped, far below what hurts a phone.
inline constexpr size_t kMaxSceneFileBytes = 16u << 20;
inline constexpr size_t kMaxPrefabFileBytes = 4u << 20;
inline constexpr size_t kMaxSmallFileBytes = 1u << 20; // config, scene list, sprite manifest
inline constexpr size_t kMaxInputScriptBytes = 64u << 20;
/// Deepest JSON nesting accepted; the shipped files stay below 20.
inline constexpr int kMaxJsonDepth = 100;

/// Reads a whole regular file of at most `maxBytes`. On failure `error` says why (not a regular
/// file, too large, cannot be opened) without the file name; the caller puts the name in front.
bool readContentFile(const std::string& file, size_t maxBytes, std::string& out, std::string& error);

/// Parses JSON (comments allowed) nested at most kMaxJsonDepth deep. On failure `error` says where
/// (line and column) and what is wrong, without the file name.
bool parseContentJson(std::string_view text, nlohmann::json& out, std::string& error);

/// A short description of a value for messages: scalars as written (long strings shortened),
/// arrays and objects by their size, so a huge or deep value never gets written out.
std::string describeJson(const nlohmann::json& v);

/// Whether a name from a content file stays inside its assets folder: not empty, relative, no
/// "..", no backslash, no control characters.
bool safeAssetName(std::string_view name);

} // namespace sb
