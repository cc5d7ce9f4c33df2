# One static library per engine module, declared bottom layer first. engine_module() refuses a
# dependency on a module that is not declared yet, so the order of the declarations is the layer order.
# Every declaration is also written to a manifest that the engine_layers test checks against the
# includes of the module's files (cmake/EngineLayerCheck.cmake).
#
#   engine_module(NAME scene DIRS scene actions events
#                 DEPS base render          # engine modules its headers include (linked PUBLIC)
#                 PRIVATE_DEPS storage      # engine modules only its sources include
#                 USES ...                  # third-party libraries its headers include (PUBLIC)
#                 PRIVATE_USES SDL2)        # third-party libraries only its sources include
#
# The target is engine_<NAME>. Third-party libraries are named as in engine_third_party() below.

# The root every engine file is included from ("engine/base/Log.h"): a folder that holds only a link
# to engine/, so neither the engine nor what links it can include the game, the hosts or the tests by
# a repository path. Where links cannot be made the repository root serves instead.
set(ENGINE_INCLUDE_ROOT ${CMAKE_BINARY_DIR}/engine-include)
if(NOT IS_SYMLINK ${ENGINE_INCLUDE_ROOT}/engine)
  file(MAKE_DIRECTORY ${ENGINE_INCLUDE_ROOT})
  file(CREATE_LINK ${CMAKE_SOURCE_DIR}/engine ${ENGINE_INCLUDE_ROOT}/engine SYMBOLIC RESULT link_result)
  if(NOT link_result STREQUAL "0")
    message(WARNING "engine: cannot link ${ENGINE_INCLUDE_ROOT}/engine (${link_result}); "
                    "the repository root is the include root")
    set(ENGINE_INCLUDE_ROOT ${CMAKE_SOURCE_DIR})
  endif()
endif()

set(ENGINE_MANIFEST ${CMAKE_BINARY_DIR}/engine/EngineModules.manifest.cmake)
set_property(GLOBAL PROPERTY ENGINE_MANIFEST_TEXT "")
set_property(GLOBAL PROPERTY ENGINE_MODULES "")
set_property(GLOBAL PROPERTY ENGINE_THIRD_PARTY "")

function(engine_manifest_append text)
  set_property(GLOBAL APPEND_STRING PROPERTY ENGINE_MANIFEST_TEXT "${text}\n")
endfunction()

# A third-party library a module may use: the CMake target to link (empty for header-only use through
# INCLUDE_DIRS) and a regular expression matching the names its headers are included by (empty when it
# has no headers of its own, such as the thread library).
function(engine_third_party NAME)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "TARGET;HEADERS" "INCLUDE_DIRS")
  get_property(known GLOBAL PROPERTY ENGINE_THIRD_PARTY)
  if(NAME IN_LIST known)
    message(FATAL_ERROR "engine_third_party: ${NAME} is declared twice")
  endif()
  set_property(GLOBAL APPEND PROPERTY ENGINE_THIRD_PARTY ${NAME})
  set_property(GLOBAL PROPERTY ENGINE_THIRD_PARTY_${NAME}_TARGET "${arg_TARGET}")
  set_property(GLOBAL PROPERTY ENGINE_THIRD_PARTY_${NAME}_INCLUDE_DIRS "${arg_INCLUDE_DIRS}")
  engine_manifest_append("list(APPEND ENGINE_THIRD_PARTY ${NAME})")
  engine_manifest_append("set(ENGINE_THIRD_PARTY_${NAME}_HEADERS [==[${arg_HEADERS}]==])")
endfunction()

# Links the third-party libraries `names` into `target` with `scope` (PUBLIC or PRIVATE).
function(engine_link_third_party target scope)
  get_property(known GLOBAL PROPERTY ENGINE_THIRD_PARTY)
  foreach(name ${ARGN})
    if(NOT name IN_LIST known)
      message(FATAL_ERROR "${target}: unknown third-party library ${name} (declare it with engine_third_party)")
    endif()
    get_property(lib GLOBAL PROPERTY ENGINE_THIRD_PARTY_${name}_TARGET)
    get_property(dirs GLOBAL PROPERTY ENGINE_THIRD_PARTY_${name}_INCLUDE_DIRS)
    if(lib)
      target_link_libraries(${target} ${scope} ${lib})
    endif()
    if(dirs)
      target_include_directories(${target} SYSTEM ${scope} ${dirs})
    endif()
  endforeach()
endfunction()

function(engine_module)
  cmake_parse_arguments(PARSE_ARGV 0 arg "" "NAME" "DIRS;DEPS;PRIVATE_DEPS;USES;PRIVATE_USES")
  set(target engine_${arg_NAME})
  get_property(declared GLOBAL PROPERTY ENGINE_MODULES)
  if(arg_NAME IN_LIST declared)
    message(FATAL_ERROR "engine_module: ${arg_NAME} is declared twice")
  endif()
  foreach(dep ${arg_DEPS} ${arg_PRIVATE_DEPS})
    if(NOT dep IN_LIST declared)
      message(FATAL_ERROR "engine_module(${arg_NAME}): depends on \"${dep}\", which is not declared "
                          "before it; a module may use only the modules below it")
    endif()
  endforeach()

  set(sources "")
  foreach(dir ${arg_DIRS})
    if(NOT IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${dir})
      message(FATAL_ERROR "engine_module(${arg_NAME}): no folder engine/${dir}")
    endif()
    file(GLOB dir_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp
                                            ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.h)
    list(APPEND sources ${dir_sources})
  endforeach()
  add_library(${target} STATIC ${sources})
  target_include_directories(${target} PUBLIC ${ENGINE_INCLUDE_ROOT})
  list(TRANSFORM arg_DEPS PREPEND engine_ OUTPUT_VARIABLE public_targets)
  list(TRANSFORM arg_PRIVATE_DEPS PREPEND engine_ OUTPUT_VARIABLE private_targets)
  target_link_libraries(${target} PUBLIC ${public_targets} PRIVATE ${private_targets})
  engine_link_third_party(${target} PUBLIC ${arg_USES})
  engine_link_third_party(${target} PRIVATE ${arg_PRIVATE_USES})

  set_property(GLOBAL APPEND PROPERTY ENGINE_MODULES ${arg_NAME})
  engine_manifest_append("list(APPEND ENGINE_MODULES ${arg_NAME})")
  foreach(field DIRS DEPS PRIVATE_DEPS USES PRIVATE_USES)
    engine_manifest_append("set(ENGINE_MODULE_${arg_NAME}_${field} \"${arg_${field}}\")")
  endforeach()
endfunction()

# Writes the manifest; call once, after the last module.
function(engine_write_manifest)
  get_property(text GLOBAL PROPERTY ENGINE_MANIFEST_TEXT)
  file(CONFIGURE OUTPUT ${ENGINE_MANIFEST}
       CONTENT "# Written by cmake/EngineModules.cmake: the engine's modules in layer order.\n@text@" @ONLY)
endfunction()
