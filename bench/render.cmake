# `varnel render` phase by phase: load, draw, and writing each image format.
if(TARGET varnelui_core AND TARGET demo_record)
  varnel_benchmark(render_bench ${CMAKE_CURRENT_LIST_DIR}/render_bench.cpp LIBS varnelui_core)
  target_compile_definitions(render_bench PRIVATE
    VARNEL_DEMO_RECORD="${CMAKE_BINARY_DIR}/share/demo.segd")
  add_dependencies(render_bench demo_record)
endif()
