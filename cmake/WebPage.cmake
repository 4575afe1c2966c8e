# The browser page: knockout.js, knockout.wasm and knockout.data (the packed
# assets) beside index.html and the page icon in KO_WEB_OUT (build/web).

set(KO_WEB_OUT "${PROJECT_SOURCE_DIR}/build/web" CACHE PATH "Folder of the served page")
set(web_src ${PROJECT_SOURCE_DIR}/src/engine/web)

# The display font is a Debian package's file, opened by its installed path
# (assets/fonts/README.md); the page packs it at that same path.
file(READ ${PROJECT_SOURCE_DIR}/assets/fonts/README.md fonts_readme)
string(REGEX MATCH "/[^ `\n]+\\.(otf|ttf)" display_font "${fonts_readme}")
if(NOT display_font OR NOT EXISTS "${display_font}")
  message(FATAL_ERROR "The display font named in assets/fonts/README.md (${display_font}) is not installed: run scripts/web")
endif()

file(GLOB_RECURSE source_assets CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/assets/*)
set(built_assets ${PROJECT_BINARY_DIR}/assets)

set_target_properties(knockout PROPERTIES
  SUFFIX ".js"
  RUNTIME_OUTPUT_DIRECTORY ${KO_WEB_OUT}
  LINK_DEPENDS "${web_src}/pre.js;${web_src}/index.html;${display_font};${source_assets};${KO_BUILT_ASSET_FILES}")
target_link_options(knockout PRIVATE
  -sENVIRONMENT=web
  -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=64MB
  -lidbfs.js
  "-sEXPORTED_FUNCTIONS=_main,_ko_frames,_ko_summary,_ko_frame_stats,_ko_frame_stats_reset"
  "-sEXPORTED_RUNTIME_METHODS=FS,UTF8ToString"
  --pre-js ${web_src}/pre.js
  "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/assets@/assets"
  "SHELL:--preload-file ${built_assets}@/assets"
  "SHELL:--preload-file ${display_font}@${display_font}")

# The page itself and its icon.
configure_file(${web_src}/index.html ${KO_WEB_OUT}/index.html COPYONLY)
configure_file(${PROJECT_SOURCE_DIR}/assets/art/ui/icons/glove.svg ${KO_WEB_OUT}/icon.svg COPYONLY)
