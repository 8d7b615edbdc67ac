# The round trip through the C boundary is timed against the parser core in process, on the
# core benchmarks' corpora.
target_sources(bench_${module} PRIVATE ${CMAKE_CURRENT_LIST_DIR}/../vorn_parse_core/Corpora.cpp
                                         ${CMAKE_CURRENT_LIST_DIR}/../vorn_parse_core/SteadyProcess.cpp)
target_include_directories(bench_${module} PRIVATE ${CMAKE_CURRENT_LIST_DIR}/../vorn_parse_core)
target_link_libraries(bench_${module} PRIVATE vorn_parse_core)
