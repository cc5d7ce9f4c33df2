# Packs the game's assets into one zip, as a phone's package carries them:
#   cmake -DSOURCE_ASSETS=assets -DBUILD_ASSETS=build/dev/assets -DOUTPUT=build/dev/assets.zip -P cmake/PackAssets.cmake
# The build's derived files (fonts) win over committed ones of the same name, as in the folder search
# order. Entry times are fixed so the same inputs give the same archive.
foreach(var SOURCE_ASSETS OUTPUT)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "PackAssets: ${var} is not set")
  endif()
endforeach()

get_filename_component(OUTPUT "${OUTPUT}" ABSOLUTE)
set(stage "${OUTPUT}.stage")
file(REMOVE_RECURSE "${stage}")
file(MAKE_DIRECTORY "${stage}")
file(COPY "${SOURCE_ASSETS}/" DESTINATION "${stage}")
if(DEFINED BUILD_ASSETS AND IS_DIRECTORY "${BUILD_ASSETS}")
  file(COPY "${BUILD_ASSETS}/" DESTINATION "${stage}")
endif()

file(GLOB_RECURSE entries RELATIVE "${stage}" "${stage}/*")
list(SORT entries)
file(REMOVE "${OUTPUT}.tmp")
execute_process(COMMAND ${CMAKE_COMMAND} -E tar cf "${OUTPUT}.tmp" --format=zip "--mtime=2000-01-01 00:00:00 UTC"
                        ${entries}
                WORKING_DIRECTORY "${stage}" RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "PackAssets: cannot write ${OUTPUT}")
endif()
file(RENAME "${OUTPUT}.tmp" "${OUTPUT}")
file(REMOVE_RECURSE "${stage}")
list(LENGTH entries count)
message(STATUS "PackAssets: ${count} files in ${OUTPUT}")
