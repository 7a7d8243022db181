# Signal kernel speed against FFTW3f (planned with FFTW_MEASURE) and KissFFT, measured side
# by side in one run. Both are benchmark-only dependencies.
find_package(PkgConfig)
if(PkgConfig_FOUND)
  pkg_check_modules(BENCH_FFTW3F IMPORTED_TARGET fftw3f)
  pkg_check_modules(BENCH_KISSFFT IMPORTED_TARGET kissfft-float)
endif()
if(TARGET kelvo AND BENCH_FFTW3F_FOUND AND BENCH_KISSFFT_FOUND)
  varnel_benchmark(kernel_bench ${CMAKE_CURRENT_SOURCE_DIR}/kernel_bench.cpp
                   LIBS kelvo PkgConfig::BENCH_FFTW3F PkgConfig::BENCH_KISSFFT)
  add_dependencies(kernel_bench kelvopx)
else()
  message(STATUS "kernel_bench needs kelvo, fftw3f and kissfft-float; not built")
endif()
