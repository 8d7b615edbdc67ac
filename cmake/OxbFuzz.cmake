# Fuzz targets: one entry (LLVMFuzzerTestOneInput) over a reader of outside input, built two ways.
#
#   oxb_fuzz_target(<name> SOURCE <file> LIBS <libs...> CORPUS <folders or files...>)
#     With OXB_FUZZ (clang, every library instrumented, see the top CMakeLists.txt): the libFuzzer
#     program <name>, run by hand from its corpus:
#       cmake -S . -B build/fuzz -G Ninja -DOXB_FUZZ=ON -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang \
#             -DOXB_TESTS=OFF -DOXB_BENCH=OFF
#       cmake --build build/fuzz --target <name>
#       build/fuzz/<dir>/<name> -max_total_time=600 <a scratch folder> <its corpus folders>
#     A target that writes each input to a file in its scratch (tools/fuzz/FuzzScratch.h) spends
#     its time on the disk: with the scratch on a tmpfs it runs about a hundred times more inputs
#     (song.json: 1,163,474 inputs in 10 minutes against 6,819 on the disk):
#       TMPDIR=/dev/shm build/fuzz/<dir>/<name> -max_total_time=600 ...
#     With OXB_TESTS (any compiler): the program <name>_replay, the same entry under a plain main
#     that reads saved inputs, and the test Fuzz.<name> that replays every file of the corpus, so
#     every target keeps building and every saved input (a finding's reproducer among them) keeps
#     passing. A finding's input goes into its target's corpus with the mend.

set(OXB_FUZZ_REPLAY_MAIN ${CMAKE_CURRENT_LIST_DIR}/../tools/fuzz/FuzzReplay.cpp)

# libFuzzer's input splitter is a header of clang's own; the replay programs of a GCC build read
# the same header from clang's folder, through a folder that holds nothing else of clang's.
function(oxb_fuzz_provider_include var)
  set(folder ${CMAKE_BINARY_DIR}/fuzz-include)
  if(NOT EXISTS ${folder}/fuzzer/FuzzedDataProvider.h)
    file(GLOB found /usr/lib/llvm-*/lib/clang/*/include/fuzzer/FuzzedDataProvider.h)
    if(NOT found)
      message(FATAL_ERROR "fuzzer/FuzzedDataProvider.h not found: install clang (tools/install-deps.sh --tests)")
    endif()
    # The newest clang's, by version (llvm-18 before llvm-14, which a plain string order reverses).
    list(SORT found COMPARE NATURAL ORDER DESCENDING)
    list(GET found 0 header)
    file(COPY ${header} DESTINATION ${folder}/fuzzer)
  endif()
  set(${var} ${folder} PARENT_SCOPE)
endfunction()

function(oxb_fuzz_target name)
  cmake_parse_arguments(F "" "SOURCE" "LIBS;CORPUS" ${ARGN})
  if(NOT F_SOURCE OR NOT F_CORPUS)
    message(FATAL_ERROR "oxb_fuzz_target(${name}) needs a SOURCE and a CORPUS")
  endif()
  get_filename_component(root ${OXB_ROOT} REALPATH)
  if(OXB_FUZZ)
    add_executable(${name} ${F_SOURCE})
    target_include_directories(${name} PRIVATE ${root})
    target_link_libraries(${name} PRIVATE ${F_LIBS})
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  endif()
  if(OXB_TESTS)
    oxb_fuzz_provider_include(provider)
    # The replay's main is compiled once for every target.
    if(NOT TARGET oxb_fuzz_replay_main)
      add_library(oxb_fuzz_replay_main OBJECT ${OXB_FUZZ_REPLAY_MAIN})
    endif()
    add_executable(${name}_replay ${F_SOURCE} $<TARGET_OBJECTS:oxb_fuzz_replay_main>)
    # As the test programs' own files: a replay runs in the libraries, which keep the build's
    # optimisation, and the entry's file compiles in a good deal less time unoptimised.
    target_compile_options(${name}_replay PRIVATE $<$<CONFIG:Release>:-O0>)
    target_include_directories(${name}_replay PRIVATE ${root})
    target_include_directories(${name}_replay SYSTEM PRIVATE ${provider})
    target_link_libraries(${name}_replay PRIVATE ${F_LIBS})
    set(inputs)
    foreach(entry IN LISTS F_CORPUS)
      if(NOT IS_ABSOLUTE ${entry})
        set(entry ${CMAKE_CURRENT_SOURCE_DIR}/${entry})
      endif()
      list(APPEND inputs ${entry})
    endforeach()
    add_test(NAME Fuzz.${name} COMMAND ${name}_replay ${inputs})
    set_tests_properties(Fuzz.${name} PROPERTIES LABELS fuzz TIMEOUT 120
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;OXB_TEST_HARNESS=1")
  endif()
endfunction()
