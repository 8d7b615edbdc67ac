# md4c and cmark read the same Markdown text, side by side with the VornDoc parser.
target_link_libraries(bench_${module} PRIVATE md4c cmark)
# The exported functions, through the shared library as a caller loads them.
target_link_libraries(bench_${module} PRIVATE vorn_parse)
