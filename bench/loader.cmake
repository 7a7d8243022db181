# Loading a 1 GB record against `cat FILE > /dev/null` of the same file, and the load's
# peak resident memory against the trace store (run by hand: build/bin/loader_bench).
varnel_benchmark(loader_bench ${CMAKE_CURRENT_LIST_DIR}/loader_bench.cpp
  LIBS varnel_core segdwriter)
