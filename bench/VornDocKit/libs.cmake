# md4c's own parser, which the inline Markdown is timed against.
find_library(OXB_MD4C_BENCH_LIB md4c REQUIRED)
target_link_libraries(bench_${module} PRIVATE ${OXB_MD4C_BENCH_LIB})
# Qt Svg's renderer, which the diagram canvas is timed against.
find_package(Qt6 REQUIRED COMPONENTS Svg)
target_link_libraries(bench_${module} PRIVATE Qt6::Svg)
# The parser's own library, whose Markdown fallback the document bench gives Qt's Markdown reader.
target_link_libraries(bench_${module} PRIVATE vorn_parse_core)
# It includes the parser's records, which must not meet Qt's keyword macros in a unity batch.
set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/MarkdownFallback.cpp PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
