# oxb_svg_resources(<list file> <alias folder> <out var>)
#   Reads a list of named pictures, one "<name> <set> <drawing>" a line ('#' starts a comment): the set is
#   "lucide" (lucide-static), "tabler" or "tabler-filled" (@tabler/icons, outline or filled), or "own" (an
#   SVG file beside the list). Each picture is copied to <alias folder>/<name>.svg in the build folder and
#   appended to <out var> with that resource alias, ready for qt_add_resources. A line that cannot be read
#   or a drawing that is missing stops the configuration.
set(OXB_NPM_DIR /usr/local/share/oxbane/npm CACHE PATH "Where tools/install-deps.sh put the npm packages")

function(oxb_svg_resources list_file alias_folder out_var)
  get_filename_component(list_dir ${list_file} DIRECTORY)
  file(RELATIVE_PATH list_name ${OXB_ROOT} ${list_file})
  file(STRINGS ${list_file} lines REGEX "^[^#]")
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${list_file})
  set(pictures ${${out_var}})
  foreach(line IN LISTS lines)
    string(REGEX MATCH "^([^ ]+) +([^ ]+) +([^ ]+)$" matched "${line}")
    if(NOT matched)
      message(FATAL_ERROR "${list_name}: cannot read the line '${line}'")
    endif()
    set(name ${CMAKE_MATCH_1})
    if(CMAKE_MATCH_2 STREQUAL "lucide")
      set(svg ${OXB_NPM_DIR}/node_modules/lucide-static/icons/${CMAKE_MATCH_3}.svg)
    elseif(CMAKE_MATCH_2 STREQUAL "tabler")
      set(svg ${OXB_NPM_DIR}/node_modules/@tabler/icons/icons/outline/${CMAKE_MATCH_3}.svg)
    elseif(CMAKE_MATCH_2 STREQUAL "tabler-filled")
      set(svg ${OXB_NPM_DIR}/node_modules/@tabler/icons/icons/filled/${CMAKE_MATCH_3}.svg)
    elseif(CMAKE_MATCH_2 STREQUAL "own")
      set(svg ${list_dir}/${CMAKE_MATCH_3})
    else()
      message(FATAL_ERROR "${list_name}: unknown picture set '${CMAKE_MATCH_2}'")
    endif()
    if(NOT EXISTS ${svg})
      message(FATAL_ERROR "Missing ${svg} for ${name}: run tools/install-deps.sh")
    endif()
    # One copy per name, so that two names may share one drawing.
    set(copy ${CMAKE_CURRENT_BINARY_DIR}/${alias_folder}/${name}.svg)
    configure_file(${svg} ${copy} COPYONLY)
    set_source_files_properties(${copy} PROPERTIES QT_RESOURCE_ALIAS ${alias_folder}/${name}.svg)
    list(APPEND pictures ${copy})
  endforeach()
  set(${out_var} ${pictures} PARENT_SCOPE)
endfunction()

# oxb_rcc_fixed_times()
#   rcc writes each file's modification time into the code it makes. The pictures above are copied,
#   and some faces converted, anew in each build folder, so the run command's build and the tests'
#   would compile two resource files of the same bytes but for those times, and the compiler cache
#   could share neither. Call it before qt_add_resources: rcc then writes one fixed time for every
#   file of a resource, in every folder (Qt's rcc is one target for the whole build), except in a
#   resource that holds QML, whose disk cache tells a changed file by its time.
function(oxb_rcc_fixed_times)
  set(wrapper ${CMAKE_BINARY_DIR}/rcc-fixed-times.sh)
  # Qt's package sets each configuration's location again from IMPORTED_LOCATION_NONE (Debian's)
  # at every find_package: the wrapper goes into every location already set.
  set(locations IMPORTED_LOCATION_NONE IMPORTED_LOCATION_RELEASE IMPORTED_LOCATION_RELWITHDEBINFO
                IMPORTED_LOCATION_MINSIZEREL IMPORTED_LOCATION_DEBUG IMPORTED_LOCATION)
  set(rcc)
  set(present)
  foreach(location IN LISTS locations)
    get_target_property(path Qt6::rcc ${location})
    if(path)
      list(APPEND present ${location})
      if(NOT rcc)
        set(rcc ${path})
      endif()
    endif()
  endforeach()
  if(NOT rcc OR rcc STREQUAL wrapper)
    return()
  endif()
  file(CONFIGURE OUTPUT ${wrapper} @ONLY CONTENT [=[#!/bin/sh
# rcc with every file's modification time fixed, but for a resource that holds QML
# (cmake/OxbSvgResources.cmake).
QT_RCC_SOURCE_DATE_OVERRIDE=1
for arg do
  case $arg in *.qrc) if grep -q '\.qml<' "$arg" 2>/dev/null; then unset QT_RCC_SOURCE_DATE_OVERRIDE; fi;; esac
done
export QT_RCC_SOURCE_DATE_OVERRIDE
exec "@rcc@" "$@"
]=])
  file(CHMOD ${wrapper} PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
  foreach(location IN LISTS present)
    set_property(TARGET Qt6::rcc PROPERTY ${location} ${wrapper})
  endforeach()
endfunction()
