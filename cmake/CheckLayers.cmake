# The layer rule as a check (run by ctest as "LayerIncludes"): every #include
# of our own headers in src/<layer>/ names a layer that layer may use.
#
#   engine <- data, audio, ads <- core <- ui <- scenes <- app   (demo beside scenes)
#
#   cmake -DSRC=<repo>/src -P cmake/CheckLayers.cmake
cmake_minimum_required(VERSION 3.25)

set(allowed_engine engine)
set(allowed_data engine data)
set(allowed_audio engine audio)
set(allowed_ads engine ads)
set(allowed_core engine data audio ads core)
set(allowed_ui engine data audio ads core ui)
set(allowed_scenes engine data audio ads core ui scenes)
set(allowed_demo engine data audio ads core ui demo)
set(allowed_app engine data audio ads core ui scenes demo app)

set(faults 0)
foreach(layer engine data audio ads core ui scenes demo app)
  file(GLOB_RECURSE files ${SRC}/${layer}/*.h ${SRC}/${layer}/*.cpp)
  foreach(file ${files})
    file(STRINGS ${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]+\"[a-z_]+/")
    foreach(line ${includes})
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]+\"([a-z_]+)/.*" "\\1" used "${line}")
      if(NOT used IN_LIST allowed_${layer})
        file(RELATIVE_PATH shown ${SRC}/.. ${file})
        message(SEND_ERROR "${shown}: ${layer} may not include ${used}/ (${line})")
        math(EXPR faults "${faults} + 1")
      endif()
    endforeach()
  endforeach()
endforeach()
if(faults GREATER 0)
  message(FATAL_ERROR "${faults} include(s) point up the layers")
endif()
message(STATUS "Every include points down the layers")
