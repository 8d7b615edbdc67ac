# oxb_moc_own_headers(<target>)
#   The target's moc reads the repository's headers and the build's, not the compiler's nor Qt's:
#   following every include into Qt's own headers is where moc spends nearly all its time (0.3 s a
#   header, some 80 processor-seconds for the document kit's 277, in each build folder, with no cache
#   to share them), and for these headers it gives the same code but for the Q_MOC_INCLUDE lines
#   Qt's own headers add, which the headers moc reads already include. A type moc then no longer sees
#   complete fails the build loudly instead of changing what it generates.
function(oxb_moc_own_headers target)
  get_target_property(moc Qt6::moc IMPORTED_LOCATION)
  set(wrapper ${CMAKE_BINARY_DIR}/moc-own-headers.sh)
  get_filename_component(root ${OXB_ROOT} ABSOLUTE)
  file(CONFIGURE OUTPUT ${wrapper} @ONLY CONTENT [=[#!/bin/sh
# moc with the include folders outside the repository and the build left out (cmake/OxbMoc.cmake).
keep() { case $1 in -I"@root@"|-I"@root@"/*|-I"@CMAKE_BINARY_DIR@"|-I"@CMAKE_BINARY_DIR@"/*) return 0;; -I*) return 1;; esac; return 0; }
for arg do
  shift
  if keep "$arg"; then set -- "$@" "$arg"; fi
done
exec "@moc@" "$@"
]=])
  file(CHMOD ${wrapper} PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
  set_target_properties(${target} PROPERTIES AUTOMOC_EXECUTABLE ${wrapper})
endfunction()
