# Trace DSP routines on record-sized traces.
if(TARGET morvath)
  varnel_benchmark(morvath_bench ${CMAKE_CURRENT_LIST_DIR}/morvath_bench.cpp LIBS morvath)
endif()
