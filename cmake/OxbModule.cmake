# Helpers every module folder uses, so that a module's CMakeLists.txt stays a few lines long.
#
#   oxb_module(<target> [SHARED] [DIR <folder> | DIRS <folders...>] [EXCLUDE <folders...>] [BATCH <files>]
#              [PUBLIC <libs...>] [PRIVATE <libs...>])
#     A library of every .cpp/.c file under DIR or the DIRS (default: the current folder), leaving out
#     tests/, fuzz/ and tools/ folders and the EXCLUDE folders; an interface library while the folder has no sources. Headers are included from the repository root
#     ("RuruvavOzed/Song/Song.h"). BATCH sets the files per unity batch (below).
#
#   oxb_tests(<module label> [NAME <exe>] [DIR <folder>] [SOURCES <files...>] [BATCH <files>] LIBS <libs...>)
#     One GoogleTest executable of every .cpp under DIR (default: tests/), registered with CTest
#     under the module's label. Tests find their fixtures through OXB_SOURCE_DIR and write into
#     OXB_TEST_TMP, and run with Qt's offscreen platform. Nothing at all with OXB_TESTS off. BATCH
#     sets the files per unity batch.
#
# A batch's compile takes about the memory of its shared headers plus each file's own, and a laptop
# runs several at once: a target whose batches of OXB_UNITY_BATCH files took more than about 1 GB
# (tools/compile-peaks.py measures each) has a BATCH of its own that keeps them under it, and a file
# that takes most of that alone is compiled alone (SKIP_UNITY_BUILD_INCLUSION). What still takes
# more is compiled in the heavy pool (cmake/OxbCompileJobs.cmake).
#
# With OXB_UNITY (the default) a target's files are compiled together in batches: names local to a
# file (anonymous namespaces, static functions, file-level usings and macros) must not clash with
# another file's of the same target, nor differ only in parameters (the later file would silently
# call the other file's overload). Share a helper two files repeat through a header instead.
# tools/check-unity-names.py (the build-hygiene tests) names any file-local name two files of one
# target define, whichever batches they fall in today.

set(OXB_ROOT ${CMAKE_CURRENT_LIST_DIR}/..)

# Removes the files under test, fuzz and tool folders of the repository from the list named `var`.
# Only the path inside the repository counts: a checkout under ~/tools must still build.
function(oxb_drop_aside var)
  get_filename_component(root ${OXB_ROOT} ABSOLUTE)
  set(kept)
  foreach(file IN LISTS ${var})
    file(RELATIVE_PATH relative ${root} ${file})
    if(NOT relative MATCHES "(^|/)(tests|fuzz|tools)/")
      list(APPEND kept ${file})
    endif()
  endforeach()
  set(${var} ${kept} PARENT_SCOPE)
endfunction()

function(oxb_module target)
  cmake_parse_arguments(M "SHARED" "DIR;BATCH" "DIRS;EXCLUDE;PUBLIC;PRIVATE" ${ARGN})
  if(NOT M_DIR AND NOT M_DIRS)
    set(M_DIR ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  set(patterns)
  foreach(dir IN LISTS M_DIR M_DIRS)
    if(NOT IS_ABSOLUTE ${dir})
      set(dir ${CMAKE_CURRENT_SOURCE_DIR}/${dir})
    endif()
    list(APPEND patterns ${dir}/*.cpp ${dir}/*.c)
  endforeach()
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${patterns})
  oxb_drop_aside(sources)
  foreach(dir IN LISTS M_EXCLUDE)
    if(NOT IS_ABSOLUTE ${dir})
      set(dir ${CMAKE_CURRENT_SOURCE_DIR}/${dir})
    endif()
    list(FILTER sources EXCLUDE REGEX "^${dir}/")
  endforeach()
  if(NOT sources)
    # A module whose first code has not landed yet still lets its dependants link against it.
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${OXB_ROOT})
    target_link_libraries(${target} INTERFACE ${M_PUBLIC})
    return()
  endif()
  if(M_SHARED)
    add_library(${target} SHARED ${sources})
  else()
    add_library(${target} STATIC ${sources})
  endif()
  target_include_directories(${target} PUBLIC ${OXB_ROOT})
  if(M_BATCH)
    set_target_properties(${target} PROPERTIES UNITY_BUILD_BATCH_SIZE ${M_BATCH})
  endif()
  if(M_PUBLIC)
    target_link_libraries(${target} PUBLIC ${M_PUBLIC})
  endif()
  if(M_PRIVATE)
    target_link_libraries(${target} PRIVATE ${M_PRIVATE})
  endif()
endfunction()

function(oxb_tests label)
  if(NOT OXB_TESTS)
    return()
  endif()
  # LAUNCHER: a command each of the program's processes is started under, its discovery's included.
  cmake_parse_arguments(T "" "NAME;DIR;BATCH" "SOURCES;LIBS;LAUNCHER" ${ARGN})
  if(NOT T_NAME)
    set(T_NAME ${label}_tests)
  endif()
  if(NOT T_DIR)
    set(T_DIR ${CMAKE_CURRENT_SOURCE_DIR}/tests)
  endif()
  if(NOT T_SOURCES)
    file(GLOB_RECURSE T_SOURCES CONFIGURE_DEPENDS ${T_DIR}/*.cpp)
  endif()
  if(NOT T_SOURCES)
    return()
  endif()
  # The run's own scratch folder and its output kept at a terminate (tools/testing/TestRun.cpp), built
  # with the program's own OXB_TEST_TMP and outside its batches: it is a program's, not a test's.
  set(run_source ${OXB_ROOT}/tools/testing/TestRun.cpp)
  set_source_files_properties(${run_source} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
  add_executable(${T_NAME} ${T_SOURCES} ${run_source})
  # The code under test keeps the build's optimisation in its own libraries; the test files themselves
  # are built for a short cold build, unoptimised: a batch of them compiles in about 75 % of its
  # processor time at -O1 (and -O1 in about 60 % of -O3's), and they spend their runs waiting on
  # events and in the libraries, not in their own code.
  target_compile_options(${T_NAME} PRIVATE $<$<CONFIG:Release>:-O0>)
  # `if (found) EXPECT_EQ(...);` is how the tests check what is there only: GoogleTest's assertions are
  # an if/else behind a switch that makes the else belong to them alone, which GCC 12 still takes for a
  # dangling else (93 warnings, none of them in the code under test).
  target_compile_options(${T_NAME} PRIVATE -Wno-dangling-else)
  if(T_BATCH)
    set_target_properties(${T_NAME} PROPERTIES UNITY_BUILD_BATCH_SIZE ${T_BATCH})
  endif()
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main oxb_test_private_shm)
  if(TARGET oxb_test_tsan_clone)
    target_link_libraries(${T_NAME} PRIVATE oxb_test_tsan_clone)
  endif()
  target_include_directories(${T_NAME} PRIVATE ${OXB_ROOT})
  set(tmp ${CMAKE_BINARY_DIR}/test-tmp/${T_NAME})
  file(MAKE_DIRECTORY ${tmp})
  target_compile_definitions(${T_NAME} PRIVATE
      OXB_SOURCE_DIR="${OXB_ROOT}" OXB_TEST_TMP="${tmp}" OXB_TEST_SESSION_BUS_CONFIG="${OXB_TEST_SESSION_BUS_CONFIG}")
  # The list of a program's tests is written as the program is built: listed when a run begins
  # (PRE_TEST), two runs of ctest in one build folder right after a build both found the list older
  # than the program, and one read it while the other was writing it ("Function missing ending )").
  if(T_LAUNCHER)
    set_target_properties(${T_NAME} PROPERTIES CROSSCOMPILING_EMULATOR "${T_LAUNCHER}")
  endif()
  gtest_discover_tests(${T_NAME}
      DISCOVERY_MODE POST_BUILD
      DISCOVERY_TIMEOUT 60
      PROPERTIES LABELS ${label})
  # The environment goes on after the discovery, from a file of the folder's: the discovery writes
  # its PROPERTIES out as one flat list, so a property whose value is a list (these two) kept only
  # its first item, and the rest were read as names of properties of their own.
  set(file ${CMAKE_CURRENT_BINARY_DIR}/${T_NAME}-environment.cmake)
  file(WRITE ${file}
       "foreach(test IN LISTS ${T_NAME}_TESTS)\n"
       "  set_tests_properties(\"\${test}\" PROPERTIES\n"
       "      ENVIRONMENT \"QT_QPA_PLATFORM=offscreen;OXB_TEST_HARNESS=1\"\n"
       "      ENVIRONMENT_MODIFICATION \"${OXB_TEST_DESKTOP_ENVIRONMENT}\")\n"
       "endforeach()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${file})
endfunction()

# The interpreter tests start helper scripts with: the interpreter itself, not a version manager's
# launcher in front of it, which spends seconds of processor time on every start.
function(oxb_test_python var)
  execute_process(COMMAND python3 -c "import sys; print(sys.executable)"
                  OUTPUT_VARIABLE python OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  if(NOT python)
    set(python python3)
  endif()
  set(${var} ${python} PARENT_SCOPE)
endfunction()

# Long tests with their usual seconds, as name/seconds pairs: a run without timings of its own (a
# fresh build) starts them first, so that on few cores it does not end waiting on one long test
# begun last. Call after the module's oxb_tests; a folder may call it more than once.
function(oxb_test_costs)
  # CTest passes over properties of a test it does not have.
  set(text "")
  set(pairs ${ARGN})
  while(pairs)
    list(POP_FRONT pairs name seconds)
    string(APPEND text "set_tests_properties([=[${name}]=] PROPERTIES COST ${seconds})\n")
  endwhile()
  # A file for each call: a second call's file would otherwise take the place of the first's.
  string(MD5 call "${ARGN}")
  set(file ${CMAKE_CURRENT_BINARY_DIR}/test-costs-${call}.cmake)
  file(WRITE ${file} "${text}")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${file})
endfunction()
