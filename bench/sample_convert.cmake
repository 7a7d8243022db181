# Sample converters against a plain copy of the same bytes.
varnel_benchmark(sample_convert_bench ${CMAKE_CURRENT_LIST_DIR}/sample_convert_bench.cpp
  LIBS varnel_core)
