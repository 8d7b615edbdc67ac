# The streamed-answer benchmarks start the tests' scripted loopback server.
target_compile_definitions(bench_${module} PRIVATE OXB_SOURCE_DIR="${OXB_ROOT}")
# The servers start on the interpreter itself, not on a version manager's launcher in front of it.
oxb_test_python(OXB_BENCH_PYTHON)
target_compile_definitions(bench_${module} PRIVATE OXB_BENCH_PYTHON="${OXB_BENCH_PYTHON}")
# The app data page query is timed against SQLite running the same query in memory.
find_package(SQLite3 REQUIRED)
target_link_libraries(bench_${module} PRIVATE SQLite::SQLite3)
