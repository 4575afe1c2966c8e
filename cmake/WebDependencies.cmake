# The libraries of the browser build. scripts/web builds SDL2, SDL2_image,
# SDL2_ttf, FreeType, Box2D, libogg and libvorbis for WebAssembly from Debian's source packages
# into KO_WEB_DEPS (build/web-deps/prefix) and copies nlohmann-json's headers
# there; OpenAL is emscripten's own (Web Audio). The targets get the same names
# as on the desktop, so the libraries of the game link them unchanged.

set(KO_WEB_DEPS "${PROJECT_SOURCE_DIR}/build/web-deps/prefix" CACHE PATH
    "Prefix of the WebAssembly libraries built by scripts/web")
if(NOT EXISTS "${KO_WEB_DEPS}/lib/cmake/SDL2/SDL2Config.cmake")
  message(FATAL_ERROR "No WebAssembly libraries in ${KO_WEB_DEPS}: build the browser version with scripts/web")
endif()

# Emscripten's sysroot carries package files for its own downloadable SDL2
# (which its frozen cache cannot fetch): each package is taken from the
# prefix by name, never looked up.
set(SDL2_DIR "${KO_WEB_DEPS}/lib/cmake/SDL2")
set(SDL2_image_DIR "${KO_WEB_DEPS}/lib/cmake/SDL2_image")
set(SDL2_ttf_DIR "${KO_WEB_DEPS}/lib/cmake/SDL2_ttf")
set(box2d_DIR "${KO_WEB_DEPS}/lib/cmake/box2d")

find_package(SDL2 REQUIRED CONFIG)
# SDL2_ttf's package finds FreeType through CMake's FindFreetype, pointed here
# at the prefix's build.
set(FREETYPE_INCLUDE_DIR_ft2build "${KO_WEB_DEPS}/include/freetype2" CACHE PATH "")
set(FREETYPE_INCLUDE_DIR_freetype2 "${KO_WEB_DEPS}/include/freetype2" CACHE PATH "")
set(FREETYPE_LIBRARY "${KO_WEB_DEPS}/lib/libfreetype.a" CACHE FILEPATH "")
find_package(Freetype REQUIRED)
# SDL2_image decodes PNG with its own stb_image; its package file still asks
# for libpng, which an empty target answers.
add_library(PNG::PNG INTERFACE IMPORTED)
find_package(SDL2_image REQUIRED CONFIG)
find_package(SDL2_ttf REQUIRED CONFIG)
find_package(box2d REQUIRED CONFIG)

# The static-only builds name their targets "-static"; the game links the
# plain names.
foreach(lib SDL2_image SDL2_ttf)
  if(NOT TARGET ${lib}::${lib})
    add_library(${lib}::${lib} INTERFACE IMPORTED)
    target_link_libraries(${lib}::${lib} INTERFACE ${lib}::${lib}-static)
  endif()
endforeach()

# Ogg Vorbis: the static libraries scripts/web built, under the desktop's
# target names.
add_library(Vorbis::vorbisfile INTERFACE IMPORTED)
target_include_directories(Vorbis::vorbisfile INTERFACE "${KO_WEB_DEPS}/include")
target_link_libraries(Vorbis::vorbisfile INTERFACE
  "${KO_WEB_DEPS}/lib/libvorbisfile.a" "${KO_WEB_DEPS}/lib/libvorbis.a" "${KO_WEB_DEPS}/lib/libogg.a")
add_library(Vorbis::vorbisenc INTERFACE IMPORTED)
target_include_directories(Vorbis::vorbisenc INTERFACE "${KO_WEB_DEPS}/include")
target_link_libraries(Vorbis::vorbisenc INTERFACE
  "${KO_WEB_DEPS}/lib/libvorbisenc.a" "${KO_WEB_DEPS}/lib/libvorbis.a" "${KO_WEB_DEPS}/lib/libogg.a")

add_library(OpenAL::OpenAL INTERFACE IMPORTED)
target_link_options(OpenAL::OpenAL INTERFACE "-lopenal")

add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json INTERFACE "${KO_WEB_DEPS}/include")

# Without -pthread the browser build is single-threaded: the C library's
# thread functions are stubs, so mutexes work and nothing may start a thread.
add_library(Threads::Threads INTERFACE IMPORTED)

# C++ exceptions are off by default in emscripten; the catalogue reader and
# the JSON library rely on them.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
# The standard name of the coroutine header (src/engine/web/include).
include_directories(SYSTEM ${PROJECT_SOURCE_DIR}/src/engine/web/include)
add_compile_options(-Wno-deprecated-experimental-coroutine)

# The drawing code works on every pixel of every frame: optimised for speed
# rather than size (-Os before it turns inlining off, so it is turned back
# on), with bulk memory: memcpy and memset become single instructions instead
# of calls out to JavaScript. The rasteriser keeps thread-local scratch,
# which this toolchain links with bulk memory only in a build with threads:
# it is optimised for speed alone.
set(ko_rasteriser_source ${PROJECT_SOURCE_DIR}/src/engine/render/picture_rasteriser.cpp)
file(GLOB ko_drawing_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/engine/render/*.cpp)
list(REMOVE_ITEM ko_drawing_sources ${ko_rasteriser_source})
set_source_files_properties(${ko_drawing_sources} PROPERTIES COMPILE_OPTIONS "-O3;-finline-functions;-mbulk-memory")
set_source_files_properties(${ko_rasteriser_source} PROPERTIES COMPILE_OPTIONS "-O3;-finline-functions")
