# The round trip through the C boundary is timed against the parser core in process, on the
# core benchmarks' corpora.
target_sources(bench_${module} PRIVATE ${CMAKE_CURRENT_LIST_DIR}/../vorn_parse_core/Corpora.cpp
                                         ${CMAKE_CURRENT_LIST_DIR}/../vorn_parse_core/SteadyProcess.cpp)
target_include_directories(bench_${module} PRIVATE ${CMAKE_CURRENT_LIST_DIR}/../vorn_parse_core)
target_link_libraries(bench_${module} PRIVATE vorn_parse_core)
# The parser's block headers name fields `slots`: keep Qt's keyword macros out of these files.
target_compile_definitions(bench_${module} PRIVATE QT_NO_KEYWORDS)
