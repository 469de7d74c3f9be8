# Checks the include rule of the layers in the source tree at ROOT (cmake -DROOT=DIR -P this file):
# - no file in a game folder includes SDL, Box2D, SQLite, curl or nlohmann json headers;
# - no public header under src/platform does either, except nlohmann/json_fwd.hpp. A platform
#   header is public when a file outside its own folder includes it, or a public header does; a
#   header that only its own folder's files include is that area's private business;
# - nothing in the engine's core (src/platform/engine) includes SDL: the platform it runs on, the
#   pref path and frame pacing come from the app layer;
# - the game's folders stand on each other in one direction: a file includes only headers of its
#   own folder and of folders before it in game_folders (lowest first).
# Fails with one line per offending include, naming file and line.
cmake_policy(SET CMP0009 NEW)
if(NOT ROOT)
  message(FATAL_ERROR "usage: cmake -DROOT=<source tree> -P CheckLayers.cmake")
endif()

# The game's folders, lowest first: settings keys and texts, the figure, the game controller, the
# items, the hand that drags them, the detonation buttons, the sandbox around the controller, the
# menu and ads, progression, and the registration on top.
set(game_folders base figure core weapons manipulation attacks sandbox menu progression game)
set(third_party "^[ \t]*#[ \t]*include[ \t]*[<\"](SDL[A-Za-z0-9_]*\\.h|SDL2/|box2d/|sqlite3|curl/|nlohmann/)")
set(sdl "^[ \t]*#[ \t]*include[ \t]*[<\"](SDL[A-Za-z0-9_]*\\.h|SDL2/)")
set(ours "^[ \t]*#[ \t]*include[ \t]*\"(platform/[^\"]+)\"")

# Every file that may include a platform header, and what each includes.
file(GLOB_RECURSE all_files ${ROOT}/src/*.h ${ROOT}/src/*.hpp ${ROOT}/src/*.cpp ${ROOT}/tests/*.h ${ROOT}/tests/*.cpp
  ${ROOT}/bench/*.h ${ROOT}/bench/*.cpp)
list(FILTER all_files EXCLUDE REGEX "^${ROOT}/tests/data/")
file(GLOB_RECURSE platform_headers RELATIVE ${ROOT}/src ${ROOT}/src/platform/*.h ${ROOT}/src/platform/*.hpp)

# Public to start with: headers that a file outside their own folder includes.
set(public)
set(edges) # "includer-header|included-header" between platform headers
foreach(file ${all_files})
  file(RELATIVE_PATH rel ${ROOT}/src ${file})
  get_filename_component(from_dir ${rel} DIRECTORY)
  file(STRINGS ${file} includes REGEX "${ours}")
  foreach(line IN LISTS includes)
    string(REGEX REPLACE "${ours}.*" "\\1" inc "${line}")
    get_filename_component(inc_dir ${inc} DIRECTORY)
    if(rel MATCHES "^platform/.*\\.(h|hpp)$" AND from_dir STREQUAL inc_dir)
      list(APPEND edges "${rel}|${inc}")
    elseif(NOT from_dir STREQUAL inc_dir)
      list(APPEND public ${inc})
    endif()
  endforeach()
endforeach()
# ...and what public headers include, through any depth.
set(changed TRUE)
while(changed)
  set(changed FALSE)
  foreach(e ${edges})
    string(REPLACE "|" ";" pair "${e}")
    list(GET pair 0 a)
    list(GET pair 1 b)
    list(FIND public ${a} ia)
    list(FIND public ${b} ib)
    if(NOT ia EQUAL -1 AND ib EQUAL -1)
      list(APPEND public ${b})
      set(changed TRUE)
    endif()
  endforeach()
endwhile()

set(checked)
foreach(f ${game_folders})
  file(GLOB_RECURSE found ${ROOT}/src/${f}/*.h ${ROOT}/src/${f}/*.hpp ${ROOT}/src/${f}/*.cpp)
  list(APPEND checked ${found})
endforeach()
foreach(h ${platform_headers})
  list(FIND public ${h} i)
  if(NOT i EQUAL -1)
    list(APPEND checked ${ROOT}/src/${h})
  endif()
endforeach()
list(SORT checked)

set(problems 0)
function(scan files pattern why)
  foreach(file ${files})
    file(STRINGS ${file} lines)
    set(n 0)
    foreach(line IN LISTS lines)
      math(EXPR n "${n} + 1")
      if(line MATCHES "${pattern}" AND NOT line MATCHES "nlohmann/json_fwd\\.hpp")
        file(RELATIVE_PATH rel ${ROOT} ${file})
        string(STRIP "${line}" shown)
        message("${rel}:${n}: ${shown}: ${why}")
        math(EXPR problems "${problems} + 1")
      endif()
    endforeach()
  endforeach()
  set(problems ${problems} PARENT_SCOPE)
endfunction()

scan("${checked}" "${third_party}" "game folders and public platform headers include only our own headers")
file(GLOB_RECURSE engine_files ${ROOT}/src/platform/engine/*.cpp ${ROOT}/src/platform/engine/*.h)
scan("${engine_files}" "${sdl}" "the engine's core gets the platform from the app layer")

# One direction: an include of a game folder that stands above the includer's.
set(game_include "^[ \t]*#[ \t]*include[ \t]*\"([a-z]+)/[^\"]+\"")
list(JOIN game_folders " < " order_text)
foreach(f ${game_folders})
  list(FIND game_folders ${f} own_rank)
  file(GLOB_RECURSE found ${ROOT}/src/${f}/*.h ${ROOT}/src/${f}/*.hpp ${ROOT}/src/${f}/*.cpp)
  list(SORT found)
  foreach(file ${found})
    file(STRINGS ${file} lines)
    set(n 0)
    foreach(line IN LISTS lines)
      math(EXPR n "${n} + 1")
      if(line MATCHES "${game_include}")
        list(FIND game_folders ${CMAKE_MATCH_1} rank)
        if(rank GREATER own_rank)
          file(RELATIVE_PATH rel ${ROOT} ${file})
          string(STRIP "${line}" shown)
          message("${rel}:${n}: ${shown}: ${f} stands beneath ${CMAKE_MATCH_1} (${order_text})")
          math(EXPR problems "${problems} + 1")
        endif()
      endif()
    endforeach()
  endforeach()
endforeach()

list(LENGTH checked count)
if(count EQUAL 0)
  message(FATAL_ERROR "no source files under ${ROOT}/src: wrong ROOT?")
endif()
if(problems GREATER 0)
  message(FATAL_ERROR "${problems} include(s) break the layer rules")
endif()
message("checked ${count} files: the layers hold")
