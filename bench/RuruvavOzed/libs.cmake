# libsndfile is the reference the WAV benchmarks run beside.
find_package(PkgConfig REQUIRED)
pkg_check_modules(SNDFILE_BENCH REQUIRED IMPORTED_TARGET sndfile)
target_link_libraries(bench_${module} PRIVATE PkgConfig::SNDFILE_BENCH)
# FFTW is the reference the sweep deconvolution runs beside.
pkg_check_modules(FFTW_BENCH REQUIRED IMPORTED_TARGET fftw3)
target_link_libraries(bench_${module} PRIVATE PkgConfig::FFTW_BENCH)
# libebur128 is the reference the mix ear's benchmark runs beside.
find_library(OXB_EBUR128_BENCH ebur128 REQUIRED)
target_link_libraries(bench_${module} PRIVATE ${OXB_EBUR128_BENCH})
target_link_libraries(bench_${module} PRIVATE RuruvavOzedTestSupport)
