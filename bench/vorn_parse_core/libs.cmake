# md4c and cmark read the same Markdown text, side by side with the VornDoc parser.
target_link_libraries(bench_${module} PRIVATE md4c cmark)
# The exported functions, through the shared library as a caller loads them.
target_link_libraries(bench_${module} PRIVATE vorn_parse)

# Mermaid's own parser under Node, beside the translator (the packages come from tools/install-deps.sh --tests).
set(bench_node "${VORN_NODE}")
if(NOT bench_node)
  set(bench_node "")
endif()
target_compile_definitions(bench_${module} PRIVATE
    VORN_NODE="${bench_node}" VORN_MERMAID_READER_DIR="${OXB_NPM_DIR}/mermaid-reader"
    VORN_MERMAID_BENCH_SCRIPT="${CMAKE_CURRENT_SOURCE_DIR}/vorn_parse_core/mermaid-parse-times.mjs")
