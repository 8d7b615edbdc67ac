# lilv runs the plug-ins directly: the loop a board print is measured against.
find_package(PkgConfig REQUIRED)
pkg_check_modules(LILV_BENCH REQUIRED IMPORTED_TARGET lilv-0)
target_link_libraries(bench_${module} PRIVATE PkgConfig::LILV_BENCH)
