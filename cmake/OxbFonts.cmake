# Font files the build bundles. An entry is
# "<file name>|<source>[|<family>|<style>|<PostScript name>[|tabular]]": an installed face is bundled as
# it is; a WOFF (Qt's font loader takes no WOFF) is written back as TrueType, a face with a new name is
# renamed, and a "tabular" one gets its source's tabular figures as its digits, all by
# tools/kit-font.py under python3 with fontTools.
#   oxb_font_file(<entry> <folder in the build tree> <variable>): sets <variable> to the file to bundle
#   and <variable>_name to the file name the entry gives it.
find_program(OXB_FONT_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH)
function(oxb_font_file entry folder variable)
  string(REPLACE "|" ";" fields "${entry}")
  list(GET fields 0 name)
  list(GET fields 1 source)
  if(NOT EXISTS ${source})
    message(FATAL_ERROR "Missing ${source} for ${name}: run tools/install-deps.sh")
  endif()
  set(${variable}_name ${name} PARENT_SCOPE)
  list(LENGTH fields field_count)
  if(field_count EQUAL 2 AND NOT source MATCHES "\\.woff$")
    set(${variable} ${source} PARENT_SCOPE)
    return()
  endif()
  get_property(checked GLOBAL PROPERTY OXB_FONT_TOOLS_CHECKED)
  if(NOT checked)
    execute_process(COMMAND ${OXB_FONT_PYTHON} -c "import fontTools" RESULT_VARIABLE fonttools_missing OUTPUT_QUIET ERROR_QUIET)
    if(NOT OXB_FONT_PYTHON OR fonttools_missing)
      message(FATAL_ERROR "python3 with fontTools (python3-fonttools) is missing: run tools/install-deps.sh")
    endif()
    set_property(GLOBAL PROPERTY OXB_FONT_TOOLS_CHECKED TRUE)
  endif()
  set(rename)
  if(field_count GREATER_EQUAL 5)
    list(GET fields 2 family)
    list(GET fields 3 style)
    list(GET fields 4 postscript)
    set(rename --family ${family} --style ${style} --postscript ${postscript})
  endif()
  if(field_count EQUAL 6)
    list(GET fields 5 variant)
    if(NOT variant STREQUAL "tabular")
      message(FATAL_ERROR "Unknown font variant '${variant}' for ${name}")
    endif()
    list(APPEND rename --tabular-digits)
  endif()
  set(file ${folder}/${name})
  # Ninja makes an output's folder itself; Makefiles do not.
  add_custom_command(OUTPUT ${file}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
      COMMAND ${OXB_FONT_PYTHON} ${OXB_ROOT}/tools/kit-font.py ${source} ${file} ${rename}
      DEPENDS ${source} ${OXB_ROOT}/tools/kit-font.py VERBATIM)
  set(${variable} ${file} PARENT_SCOPE)
endfunction()
