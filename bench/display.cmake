# Trace display: a full page of the demo record and one paging step, drawn headless.
if(TARGET varnelui_core AND TARGET demo_record)
  varnel_benchmark(display_bench ${CMAKE_CURRENT_LIST_DIR}/display_bench.cpp
    LIBS varnelui_core segdwriter)
  target_compile_definitions(display_bench PRIVATE
    VARNEL_DEMO_RECORD="${CMAKE_BINARY_DIR}/share/demo.segd")
  add_dependencies(display_bench demo_record)
endif()
