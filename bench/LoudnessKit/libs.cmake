target_link_libraries(bench_${module} PRIVATE ebur128)
