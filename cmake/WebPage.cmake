# The browser page: knockout.js, knockout.wasm and knockout.data (the packed
# assets) beside index.html, the web app manifest, the icons and the service
# worker (sw.js) in KO_WEB_OUT (build/web). Target ko_web_page finishes it.

set(KO_WEB_OUT "${PROJECT_SOURCE_DIR}/build/web" CACHE PATH "Folder of the served page")
set(web_src ${PROJECT_SOURCE_DIR}/src/engine/web)

# The display font is a Debian package's file, opened by the path in
# assets/fonts/display_font.json; the page packs it at that same path (a
# plain file name is in assets/fonts/ and packed with the assets).
file(READ ${PROJECT_SOURCE_DIR}/assets/fonts/display_font.json font_choice)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/assets/fonts/display_font.json)
string(JSON display_font ERROR_VARIABLE font_error GET "${font_choice}" display)
if(font_error)
  message(FATAL_ERROR "assets/fonts/display_font.json: ${font_error}")
endif()
set(font_preload "")
if(IS_ABSOLUTE "${display_font}")
  if(NOT EXISTS "${display_font}")
    message(FATAL_ERROR "The display font ${display_font} (assets/fonts/display_font.json) is not installed: run scripts/web")
  endif()
  set(font_preload "SHELL:--preload-file \"${display_font}@${display_font}\"")
endif()

file(GLOB_RECURSE source_assets CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/assets/*)
set(built_assets ${PROJECT_BINARY_DIR}/assets)

set_target_properties(knockout PROPERTIES
  SUFFIX ".js"
  RUNTIME_OUTPUT_DIRECTORY ${KO_WEB_OUT}
  LINK_DEPENDS "${web_src}/pre.js;${web_src}/index.html;${source_assets};${KO_BUILT_ASSET_FILES}")
# Paths are quoted inside SHELL: options, as the checkout's may hold spaces.
target_link_options(knockout PRIVATE
  -sENVIRONMENT=web
  -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=64MB
  -lidbfs.js
  "-sEXPORTED_FUNCTIONS=_main,_ko_frames,_ko_summary,_ko_frame_stats,_ko_frame_stats_reset"
  "-sEXPORTED_RUNTIME_METHODS=FS,UTF8ToString"
  --pre-js ${web_src}/pre.js
  "SHELL:--preload-file \"${PROJECT_SOURCE_DIR}/assets@/assets\""
  "SHELL:--preload-file \"${built_assets}@/assets\""
  ${font_preload})

# The page itself, its manifest and its icon.
configure_file(${web_src}/index.html ${KO_WEB_OUT}/index.html COPYONLY)
configure_file(${web_src}/manifest.webmanifest ${KO_WEB_OUT}/manifest.webmanifest COPYONLY)
set(icon_art ${PROJECT_SOURCE_DIR}/assets/art/ui/icons/glove.svg)
configure_file(${icon_art} ${KO_WEB_OUT}/icon.svg COPYONLY)

# The home-screen icons, drawn from the same art on the page's colour:
# 192 and 512 px for the manifest, 180 px for iOS's apple-touch-icon.
set(icon_files "")
foreach(icon "icon-192.png:192" "icon-512.png:512" "apple-touch-icon.png:180")
  string(REPLACE ":" ";" icon "${icon}")
  list(GET icon 0 icon_name)
  list(GET icon 1 icon_size)
  add_custom_command(
    OUTPUT ${KO_WEB_OUT}/${icon_name}
    COMMAND ${KO_ICON_COMMAND} ${icon_art} ${KO_WEB_OUT}/${icon_name} ${icon_size} "#2b1d2e"
    DEPENDS ko_icon_tool ${icon_art}
    COMMENT "Drawing the page icon ${icon_name}"
    VERBATIM)
  list(APPEND icon_files ${KO_WEB_OUT}/${icon_name})
endforeach()

# The service worker and the pre-compressed copies, made last from every
# file of the page (tools/web/stamp.py).
find_package(Python3 REQUIRED COMPONENTS Interpreter)
add_custom_target(ko_web_page ALL
  COMMAND Python3::Interpreter ${PROJECT_SOURCE_DIR}/tools/web/stamp.py
          --root ${KO_WEB_OUT} --worker ${web_src}/service_worker.js
  DEPENDS knockout ${icon_files} ${web_src}/service_worker.js ${PROJECT_SOURCE_DIR}/tools/web/stamp.py
  COMMENT "Stamping the page with its service worker"
  VERBATIM)

# The floating-point charconv functions the browser build adds to
# emscripten's C++ library, checked under node (scripts/web runs it).
add_executable(ko_web_charconv_check ${PROJECT_SOURCE_DIR}/tests/web/charconv_check.cpp)
target_compile_options(ko_web_charconv_check PRIVATE ${KO_WARNINGS})
target_link_options(ko_web_charconv_check PRIVATE -sENVIRONMENT=node -sWASM_ASYNC_COMPILATION=0)
