#pragma once
// A platform header with the whole json library: the layer check must refuse it (json_fwd is fine).
#include <nlohmann/json_fwd.hpp>
#include <nlohmann/json.hpp>
