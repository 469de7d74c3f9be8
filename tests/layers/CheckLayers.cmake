# Checks the include rule of the layers in the source tree at ROOT (cmake -DROOT=DIR -P this file):
# - no file in a game folder includes SDL, Box2D, SQLite, curl or nlohmann json headers;
# - no header under src/platform does either, except nlohmann/json_fwd.hpp;
# - nothing in the engine's core (src/platform/engine) includes SDL: the platform it runs on, the
#   pref path and frame pacing come from the app layer.
# Their .cpp files may: that is where the third-party libraries are used, linked PRIVATE.
# Fails with one line per offending include, naming file and line.
if(NOT ROOT)
  message(FATAL_ERROR "usage: cmake -DROOT=<source tree> -P CheckLayers.cmake")
endif()

set(game_folders core figure manipulation weapons attacks progression menu game)
set(third_party "^[ \t]*#[ \t]*include[ \t]*[<\"](SDL[A-Za-z0-9_]*\\.h|SDL2/|box2d/|sqlite3|curl/|nlohmann/)")

set(files)
foreach(f ${game_folders})
  file(GLOB_RECURSE found ${ROOT}/src/${f}/*.h ${ROOT}/src/${f}/*.hpp ${ROOT}/src/${f}/*.cpp)
  list(APPEND files ${found})
endforeach()
file(GLOB_RECURSE platform_headers ${ROOT}/src/platform/*.h ${ROOT}/src/platform/*.hpp)
list(APPEND files ${platform_headers})
list(SORT files)
file(GLOB_RECURSE engine_files ${ROOT}/src/platform/engine/*.cpp)
set(sdl "^[ \t]*#[ \t]*include[ \t]*[<\"](SDL[A-Za-z0-9_]*\\.h|SDL2/)")

set(problems 0)
foreach(file ${files})
  file(STRINGS ${file} lines)
  set(n 0)
  foreach(line IN LISTS lines)
    math(EXPR n "${n} + 1")
    if(line MATCHES "${third_party}" AND NOT line MATCHES "nlohmann/json_fwd\\.hpp")
      file(RELATIVE_PATH rel ${ROOT} ${file})
      string(STRIP "${line}" shown)
      message("${rel}:${n}: ${shown}: game folders and platform headers include only our own headers")
      math(EXPR problems "${problems} + 1")
    endif()
  endforeach()
endforeach()

foreach(file ${engine_files})
  file(STRINGS ${file} lines)
  set(n 0)
  foreach(line IN LISTS lines)
    math(EXPR n "${n} + 1")
    if(line MATCHES "${sdl}")
      file(RELATIVE_PATH rel ${ROOT} ${file})
      string(STRIP "${line}" shown)
      message("${rel}:${n}: ${shown}: the engine's core gets the platform from the app layer")
      math(EXPR problems "${problems} + 1")
    endif()
  endforeach()
endforeach()

list(LENGTH files checked)
if(checked EQUAL 0)
  message(FATAL_ERROR "no source files under ${ROOT}/src: wrong ROOT?")
endif()
if(problems GREATER 0)
  message(FATAL_ERROR "${problems} include(s) break the layer rules")
endif()
message("checked ${checked} files: the layers hold")
