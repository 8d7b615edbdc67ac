# The stock Qt widgets the studio's strips are measured against.
find_package(Qt6 REQUIRED COMPONENTS Widgets Svg DBus)
target_link_libraries(bench_OxbaneStudioViews PRIVATE Qt6::Widgets)
