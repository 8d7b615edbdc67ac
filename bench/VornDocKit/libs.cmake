# md4c's own parser, which the inline Markdown is timed against.
find_library(OXB_MD4C_BENCH_LIB md4c REQUIRED)
target_link_libraries(bench_${module} PRIVATE ${OXB_MD4C_BENCH_LIB})
# Qt Svg's renderer, which the diagram canvas is timed against.
find_package(Qt6 REQUIRED COMPONENTS Svg)
target_link_libraries(bench_${module} PRIVATE Qt6::Svg)
