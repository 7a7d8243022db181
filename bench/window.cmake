# The viewer window: opening the demo record, a full redraw and a paging step, each through
# the window's own commands and repainted on screen (offscreen platform).
if(TARGET varnelui_core AND TARGET demo_record)
  varnel_benchmark(window_bench ${CMAKE_CURRENT_LIST_DIR}/window_bench.cpp
    LIBS varnelui_core segdwriter Qt6::Test)
  target_compile_definitions(window_bench PRIVATE
    VARNEL_DEMO_RECORD="${CMAKE_BINARY_DIR}/share/demo.segd")
  add_dependencies(window_bench demo_record)
endif()
