# The streamed-answer benchmarks start the tests' scripted loopback server.
target_compile_definitions(bench_${module} PRIVATE OXB_SOURCE_DIR="${OXB_ROOT}")
