# Runs cmake/EngineLayerCheck.cmake on small generated engine trees: a clean one must pass, and each
# kind of break must fail with its own message (cmake -DWORK_DIR=<scratch folder> -P ...).
cmake_minimum_required(VERSION 3.25)
if(NOT WORK_DIR)
  message(FATAL_ERROR "usage: cmake -DWORK_DIR=<scratch folder> -P EngineLayerCheckTest.cmake")
endif()
set(check ${CMAKE_CURRENT_LIST_DIR}/EngineLayerCheck.cmake)

# Three modules, bottom first: base; scene (uses base in a header, SDL in a source); net (uses scene in
# a source, curl in an internal header). The game lies beside the engine.
set(manifest [=[
list(APPEND ENGINE_THIRD_PARTY SDL2_image)
set(ENGINE_THIRD_PARTY_SDL2_image_HEADERS [==[^SDL_image\.h$]==])
list(APPEND ENGINE_THIRD_PARTY SDL2)
set(ENGINE_THIRD_PARTY_SDL2_HEADERS [==[^SDL[A-Za-z0-9_]*\.h$]==])
list(APPEND ENGINE_THIRD_PARTY curl_headers)
set(ENGINE_THIRD_PARTY_curl_headers_HEADERS [==[^curl/]==])
list(APPEND ENGINE_MODULES base)
set(ENGINE_MODULE_base_DIRS "base")
list(APPEND ENGINE_MODULES scene)
set(ENGINE_MODULE_scene_DIRS "scene;actions")
set(ENGINE_MODULE_scene_DEPS "base")
set(ENGINE_MODULE_scene_PRIVATE_USES "SDL2")
list(APPEND ENGINE_MODULES net)
set(ENGINE_MODULE_net_DIRS "net")
set(ENGINE_MODULE_net_PRIVATE_DEPS "scene")
set(ENGINE_MODULE_net_PRIVATE_USES "curl_headers")
]=])
set(files
  "engine/base/Log.h" "#pragma once\n#include <string>\n"
  "engine/base/Log.cpp" "#include \"engine/base/Log.h\"\n#include <cstdio>\n"
  "engine/scene/Node.h" "#pragma once\n#include \"engine/base/Log.h\"\n"
  "engine/scene/Node.cpp" "#include \"engine/scene/Node.h\"\n\n#include <SDL.h>\n\n#include \"engine/base/Log.h\"\n"
  "engine/actions/Move.h" "#pragma once\n#include \"engine/scene/Node.h\"\n"
  "engine/net/CurlApi.h" "#pragma once\n// Internal to engine/net.\n#include <curl/curl.h>\n"
  "engine/net/Http.cpp" "#include \"engine/net/CurlApi.h\"\n#include \"engine/scene/Node.h\"\n"
  "Classes/Game.h" "#pragma once\n")

# Each case: a name, the file to replace (or "-"), its new text, the text the failure must show ("" for
# a pass), and the manifest lines to append.
set(cases
  "clean|-||"
  "higher layer|engine/base/Log.cpp|#include \"engine/scene/Node.h\"\n|includes \"engine/scene/Node.h\" of module scene, a higher layer than base"
  "higher layer from a second folder|engine/actions/Move.h|#pragma once\n#include \"engine/net/CurlApi.h\"\n|includes \"engine/net/CurlApi.h\" of module net, a higher layer than scene"
  "lower module not linked|engine/net/Http.cpp|#include \"engine/net/CurlApi.h\"\n#include \"engine/scene/Node.h\"\n#include \"engine/base/Log.h\"\n|but module net does not link module base"
  "third-party header not declared|engine/base/Log.cpp|#include <SDL_image.h>\n|includes <SDL_image.h> of SDL2_image, which module base does not declare"
  "game header|engine/scene/Node.cpp|#include \"engine/scene/Node.h\"\n#include <SDL.h>\n#include \"Game.h\"\n|includes \"Game.h\" from outside the engine"
  "repository path|engine/net/Http.cpp|#include \"engine/net/CurlApi.h\"\n#include \"engine/scene/Node.h\"\n#include <Classes/Game.h>\n|includes <Classes/Game.h> from outside the engine"
  "folder of no module|engine/extra/Thing.cpp|#include \"engine/base/Log.h\"\n|folder engine/extra belongs to no module"
  "include from a folder of no module|engine/base/Log.cpp|#include \"engine/extra/Thing.h\"\n|from engine/extra, a folder of no module"
  "declared but unused|engine/scene/Node.cpp|#include \"engine/scene/Node.h\"\n#include \"engine/base/Log.h\"\n|module scene links SDL2, but none of its files includes it"
  "public but only sources|engine/scene/Node.h|#pragma once\n|module scene links base PUBLIC, but only its sources include it"
  "private but a header needs it|engine/scene/Node.h|#pragma once\n#include \"engine/base/Log.h\"\n#include <SDL_events.h>\n|module scene links SDL2 privately, but one of its headers includes it")

set(failures "")
set(n 0)
foreach(case ${cases})
  string(REPLACE "|" ";" fields "${case}")
  list(GET fields 0 name)
  list(GET fields 1 changed)
  list(GET fields 2 text)
  list(GET fields 3 expected)
  math(EXPR n "${n} + 1")
  set(root ${WORK_DIR}/case${n})
  file(REMOVE_RECURSE ${root})
  set(rest ${files})
  while(rest)
    list(POP_FRONT rest path body)
    string(REPLACE "\\n" "\n" body "${body}")
    file(WRITE ${root}/${path} "${body}")
  endwhile()
  if(NOT changed STREQUAL "-")
    string(REPLACE "\\n" "\n" text "${text}")
    file(WRITE ${root}/${changed} "${text}")
  endif()
  file(WRITE ${root}/manifest.cmake "${manifest}")
  execute_process(COMMAND ${CMAKE_COMMAND} -DENGINE_DIR=${root}/engine -DMANIFEST=${root}/manifest.cmake -P ${check}
                  RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(out "${out}${err}")
  if(expected STREQUAL "")
    if(NOT result EQUAL 0)
      list(APPEND failures "${name}: the check failed a clean tree:\n${out}")
    endif()
  else()
    string(FIND "${out}" "${expected}" at)
    if(result EQUAL 0)
      list(APPEND failures "${name}: the check passed a broken tree")
    elseif(at LESS 0)
      list(APPEND failures "${name}: the check failed without \"${expected}\":\n${out}")
    else()
      # One break, one complaint: nothing else in the tree may be reported with it.
      string(REGEX MATCHALL "engine layers: [^\n]*\n" reported "${out}")
      list(LENGTH reported count)
      if(NOT count EQUAL 2)
        list(APPEND failures "${name}: expected one problem, got:\n${out}")
      endif()
    endif()
  endif()
endforeach()

if(failures)
  foreach(f ${failures})
    message("${f}")
  endforeach()
  message(FATAL_ERROR "engine layer check: ${n} cases, some not caught as expected")
endif()
message(STATUS "engine layer check: ${n} cases caught as expected")
