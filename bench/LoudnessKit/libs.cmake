target_link_libraries(bench_${module} PRIVATE ebur128)
# libsndfile reads the file for libebur128 in the from-a-file comparison.
find_package(PkgConfig REQUIRED)
pkg_check_modules(SNDFILE_LOUDNESS_BENCH REQUIRED IMPORTED_TARGET sndfile)
target_link_libraries(bench_${module} PRIVATE PkgConfig::SNDFILE_LOUDNESS_BENCH)
