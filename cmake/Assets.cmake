# Derived assets that are not committed: the TrueType fonts behind the names the game uses, copied from
# Debian's font packages (installed by scripts/setup) into the build's assets/ folder, which the game searches
# before the source assets/.
set(TILEFALL_BUILD_ASSETS ${CMAKE_BINARY_DIR}/assets)

set(_tilefall_fonts
  "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf|font/Arial.ttf"
  "/usr/share/fonts/truetype/liberation2/LiberationSans-Bold.ttf|font/Arial-Bold.ttf"
  "/usr/share/fonts/opentype/comic-neue/ComicNeue-Bold.otf|font/MarkerFelt.otf"
  "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc|font/fallback/NotoSansCJK-Regular.ttc"
  "/usr/share/fonts/truetype/tlwg/Loma.ttf|font/fallback/Loma.ttf"
)

foreach(entry IN LISTS _tilefall_fonts)
  string(REPLACE "|" ";" pair "${entry}")
  list(GET pair 0 src)
  list(GET pair 1 dst)
  if(EXISTS "${src}")
    # configure_file re-copies when the installed font changes
    configure_file("${src}" "${TILEFALL_BUILD_ASSETS}/${dst}" COPYONLY)
  else()
    message(WARNING "Assets: ${src} is missing (run scripts/setup); ${dst} will not exist in the build")
  endif()
endforeach()

# assets.zip: every asset in one archive, for runs that read assets the way a phone does
# (TILEFALL_ASSETS=build/<preset>/assets.zip). `cmake --build --preset dev --target assets_zip`.
file(GLOB_RECURSE _tilefall_asset_files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/*)
set(TILEFALL_ASSETS_ZIP ${CMAKE_BINARY_DIR}/assets.zip)
add_custom_command(
  OUTPUT ${TILEFALL_ASSETS_ZIP}
  COMMAND ${CMAKE_COMMAND} -DSOURCE_ASSETS=${CMAKE_SOURCE_DIR}/assets -DBUILD_ASSETS=${TILEFALL_BUILD_ASSETS}
          -DOUTPUT=${TILEFALL_ASSETS_ZIP} -P ${CMAKE_SOURCE_DIR}/cmake/PackAssets.cmake
  DEPENDS ${_tilefall_asset_files} ${CMAKE_SOURCE_DIR}/cmake/PackAssets.cmake
  COMMENT "Packing assets.zip"
  VERBATIM)
add_custom_target(assets_zip DEPENDS ${TILEFALL_ASSETS_ZIP})
