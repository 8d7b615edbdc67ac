# The heaviest files (about 1 GB or more to compile each alone, as tools/compile-peaks.py measured) are
# targets of their own (oxb_heavy_sources), whose compiles run in a Ninja pool of their own, so that however many jobs a build runs, no
# more of them compile at once than the memory available holds (tools/compile-jobs.sh chooses both;
# the README's commands pass its choice as OXB_HEAVY_COMPILE_JOBS). A configure without it asks the
# same script, so a plain `cmake --build -j N` keeps the pool's bound too.
set(OXB_HEAVY_COMPILE_JOBS "" CACHE STRING
    "Compiles of the heaviest targets at once (empty: as tools/compile-jobs.sh chooses at the configure)")

function(oxb_compile_job_pool)
  set(depth ${OXB_HEAVY_COMPILE_JOBS})
  if(NOT depth)
    execute_process(COMMAND bash ${OXB_ROOT}/tools/compile-jobs.sh
                    OUTPUT_VARIABLE chosen ERROR_VARIABLE said RESULT_VARIABLE failed
                    OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_STRIP_TRAILING_WHITESPACE)
    if(failed)
      message(FATAL_ERROR "tools/compile-jobs.sh: ${said}")
    endif()
    separate_arguments(chosen)
    list(GET chosen 1 depth)
  endif()
  if(NOT depth MATCHES "^[1-9][0-9]*$")
    message(FATAL_ERROR "OXB_HEAVY_COMPILE_JOBS must be a whole number of 1 or more, not \"${depth}\"")
  endif()
  set_property(GLOBAL APPEND PROPERTY JOB_POOLS oxb_heavy_compile=${depth})
endfunction()

# Compiles <files> of <target> apart from its batches, as the object library <target>_heavy with the
# target's own flags, include folders and definitions (its libraries' included): files that take about
# 1 GB to compile alone, in the heavy pool by themselves while the target's other batches compile
# beside them. Call once the target's flags are set.
function(oxb_heavy_sources target)
  if(NOT TARGET ${target})
    return()
  endif()
  set(heavy ${target}_heavy)
  set(files)
  foreach(file IN LISTS ARGN)
    get_filename_component(file ${file} ABSOLUTE)
    list(APPEND files ${file})
  endforeach()
  get_target_property(sources ${target} SOURCES)
  list(REMOVE_ITEM sources ${files})
  set_property(TARGET ${target} PROPERTY SOURCES ${sources})
  add_library(${heavy} OBJECT ${files})
  set_target_properties(${heavy} PROPERTIES UNITY_BUILD OFF JOB_POOL_COMPILE oxb_heavy_compile)
  foreach(property INCLUDE_DIRECTORIES COMPILE_DEFINITIONS COMPILE_OPTIONS)
    set_property(TARGET ${heavy} PROPERTY ${property} "$<TARGET_PROPERTY:${target},${property}>")
  endforeach()
  foreach(property CXX_VISIBILITY_PRESET VISIBILITY_INLINES_HIDDEN AUTOMOC)
    get_target_property(value ${target} ${property})
    if(value)
      set_property(TARGET ${heavy} PROPERTY ${property} ${value})
    endif()
  endforeach()
  # What the target's compiles wait for (generated headers among it), these wait for too.
  get_target_property(linked ${target} LINK_LIBRARIES)
  foreach(library IN LISTS linked)
    if(TARGET ${library})
      add_dependencies(${heavy} ${library})
    endif()
  endforeach()
  target_sources(${target} PRIVATE $<TARGET_OBJECTS:${heavy}>)
endfunction()
