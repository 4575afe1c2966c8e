# Cases for the include check (run by ctest as "LayerIncludesCatches"): a small
# tree shaped like src/, where each layer includes a header of every layer it
# uses, passes cmake/CheckLayers.cmake; the same tree with one bad include (or
# one layer used that nothing includes) fails it with the message named here.
#
#   cmake -DWORK=<scratch folder in the build tree> -P cmake/CheckLayersCases.cmake
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/Layers.cmake)

function(make_tree root)
  file(REMOVE_RECURSE ${root})
  foreach(layer ${KO_LAYERS})
    set(text "#pragma once\n")
    foreach(used ${KO_LAYER_USES_${layer}})
      string(APPEND text "#include \"${used}/${used}.h\"\n")
    endforeach()
    string(APPEND text "#include <string>\n")
    file(WRITE ${root}/${layer}/${layer}.h "${text}")
  endforeach()
  file(WRITE ${root}/ui/hud/gmui.h "#pragma once\nstruct GMUI { static GMUI* Instance(); virtual void FreeCoin() {} };\n")
  file(WRITE ${root}/core/coin.h "#pragma once\n")
endfunction()

set(failures 0)
# run_case(NAME EXPECT FILE TEXT): write TEXT into FILE of a fresh tree; EXPECT
# is "pass" or a piece of the message the check must fail with.
function(run_case name expect file text)
  set(root ${WORK}/${name})
  make_tree(${root})
  if(file)
    file(WRITE ${root}/${file} "${text}")
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -DSRC=${root} -P ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/CheckLayers.cmake
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(bad FALSE)
  if(expect STREQUAL "pass")
    if(NOT rc EQUAL 0)
      set(bad TRUE)
    endif()
  else()
    string(FIND "${err}" "${expect}" at)
    if(rc EQUAL 0 OR at EQUAL -1)
      set(bad TRUE)
    endif()
  endif()
  if(bad)
    message(SEND_ERROR "case ${name}: expected ${expect}, the check exited ${rc}:\n${out}${err}")
    math(EXPR n "${failures} + 1")
    set(failures ${n} PARENT_SCOPE)
  else()
    message(STATUS "case ${name}: ${expect}")
  endif()
endfunction()

set(call "void Pay() { GMUI::Instance()->FreeCoin(); }\n")
run_case(clean pass "" "")
run_case(clean_core_file pass core/coin.cpp "#include \"core/coin.h\"\n#include \"engine/engine.h\"\n#include <vector>\n")
run_case(up_relative "without \"..\"" core/coin.cpp "#include \"../ui/hud/gmui.h\"\n${call}")
run_case(up_relative_spaced "without \"..\"" core/coin.cpp "  #  include   \"../ui/hud/gmui.h\"\n${call}")
run_case(down_relative "without \"..\"" core/coin.cpp "#include \"../engine/engine.h\"\n")
run_case(dot_inside "without \"..\"" core/coin.cpp "#include \"core/../ui/hud/gmui.h\"\n")
run_case(dot_slash "without \"..\"" core/coin.cpp "#include \"./coin.h\"\n")
run_case(up_from_src "core may not include ui/" core/coin.cpp "#include \"ui/hud/gmui.h\"\n${call}")
run_case(up_in_angles "core may not include ui/" core/coin.cpp "#include <ui/hud/gmui.h>\n${call}")
run_case(same_folder "library headers in <>" core/coin.cpp "#include \"coin.h\"\n")
run_case(inner_folder "library headers in <>" ui/menu/shop.cpp "#include \"hud/gmui.h\"\n")
run_case(missing_file "no file src/core/gone.h" core/coin.cpp "#include \"core/gone.h\"\n")
run_case(macro_include "names no file" core/coin.cpp "#define HEADER \"core/coin.h\"\n#include HEADER\n")
run_case(demo_into_ui "demo may not include ui/" demo/gallery.cpp "#include \"ui/hud/gmui.h\"\n")
run_case(app_into_core "app may not include core/" app/main.cpp "#include \"core/coin.h\"\n")
run_case(unknown_folder "is not a layer" tools/x.cpp "int x;\n")
# core's own header stops including ads/: the table's ads for core is unused.
run_case(used_but_not_included "nothing of it includes ads/" core/core.h
         "#pragma once\n#include \"engine/engine.h\"\n#include \"data/data.h\"\n#include \"audio/audio.h\"\n")

if(failures GREATER 0)
  message(FATAL_ERROR "${failures} case(s) of the include check went wrong")
endif()
