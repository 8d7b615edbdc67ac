# libebur128 is the reference hear_mix's benchmark runs beside.
find_library(OXB_EBUR128_BENCH ebur128 REQUIRED)
target_link_libraries(bench_${module} PRIVATE ${OXB_EBUR128_BENCH})
