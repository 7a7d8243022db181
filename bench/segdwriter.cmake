# The record writer: composing bytes against synthesising the shot that fills them.
varnel_benchmark(segdwriter_bench ${CMAKE_CURRENT_LIST_DIR}/segdwriter_bench.cpp
  LIBS segdwriter)
