# The board benchmark turns the export back into plain floats with glTF Transform under Node.
find_program(OXB_NODE node REQUIRED)
set(OXB_NPM_DIR /usr/local/share/oxbane/npm CACHE PATH "Where tools/install-deps.sh put the npm packages")
target_compile_definitions(bench_PedalKitViews PRIVATE OXB_NODE="${OXB_NODE}" OXB_NPM_DIR="${OXB_NPM_DIR}"
    OXB_DEQUANTISE="${CMAKE_CURRENT_SOURCE_DIR}/PedalKitViews/dequantise.mjs")
