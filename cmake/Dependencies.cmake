# Every third-party library comes from Debian's packages (scripts/setup installs them).
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(CURL REQUIRED)
if(ANDROID)
  # The NDK build makes only the device library; the per-ABI libraries below are the studio's, found
  # through their pkg-config files under TILEFALL_ANDROID_DEPS/<ABI> (see host/android/README.md).
  list(APPEND CMAKE_PREFIX_PATH ${TILEFALL_ANDROID_DEPS}/${ANDROID_ABI})
elseif(TILEFALL_BUNDLED_GTEST)
  # Debian's GoogleTest binaries are built against libstdc++; a libc++ build compiles its source tree.
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
else()
  find_package(GTest REQUIRED)
endif()
if(TILEFALL_BENCH AND NOT ANDROID)
  find_package(benchmark REQUIRED)
endif()
find_package(JNI)

pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(SDL2_IMAGE REQUIRED IMPORTED_TARGET SDL2_image)
pkg_check_modules(SDL2_TTF REQUIRED IMPORTED_TARGET SDL2_ttf)
pkg_check_modules(MPG123 REQUIRED IMPORTED_TARGET libmpg123)
pkg_check_modules(TINYXML2 REQUIRED IMPORTED_TARGET tinyxml2)
pkg_check_modules(RAPIDJSON REQUIRED IMPORTED_TARGET RapidJSON)
pkg_check_modules(SPNG REQUIRED IMPORTED_TARGET spng)
pkg_check_modules(LIBZIP REQUIRED IMPORTED_TARGET libzip)
# The loopback HTTP server of the tests.
pkg_check_modules(CPP_HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
