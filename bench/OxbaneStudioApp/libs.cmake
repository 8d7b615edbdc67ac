# The child start clicks the FX section as a person would, through QTest's input.
find_package(Qt6 REQUIRED COMPONENTS Test)
target_link_libraries(bench_OxbaneStudioApp PRIVATE Qt6::Test)
