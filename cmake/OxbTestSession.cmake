# What a test's process starts with of the machine's desktop: nothing. Included by the top-level
# CMakeLists.txt when the tests are built.
#
#   OXB_DBUS_RUN_SESSION
#     dbus-run-session with the tests' own bus configuration (tools/testing/session-bus.conf.in), as a
#     command and its first argument: `${OXB_DBUS_RUN_SESSION} -- <program>` runs the program on a private
#     session bus that starts only the keyring on a call for it, whatever the machine has installed. Set
#     here before the modules' find_program(OXB_DBUS_RUN_SESSION ...), which then keeps it. Programs that
#     start a bus themselves read the same file from OXB_TEST_SESSION_BUS_CONFIG (a compile definition of
#     every oxb_tests program).
#
#   No test inherits the machine's session bus, its accessibility bus or an accessibility switch,
#   whichever way it was added (add_test, or oxb_tests' discovery). A test under its own bus gets that
#   bus's address from dbus-run-session; one without a bus gets an address where none is, so that
#   neither libdbus's fallbacks (the user's bus in XDG_RUNTIME_DIR, an X11 autolaunch under Xvfb, which
#   starts a bus with every service of the machine) nor the user's own bus reach it.

find_program(OXB_DBUS_RUN_SESSION_PROGRAM dbus-run-session)
set(OXB_TEST_SESSION_DIR ${CMAKE_BINARY_DIR}/test-session-bus)
set(OXB_TEST_SESSION_SERVICES ${OXB_TEST_SESSION_DIR}/services)
set(OXB_TEST_SESSION_BUS_CONFIG ${OXB_TEST_SESSION_DIR}/session.conf)
file(MAKE_DIRECTORY ${OXB_TEST_SESSION_SERVICES})
# The keyring's own activation files, as gnome-keyring installs them: the studio's keys are asked for
# through the Secret Service, whose daemon the bus starts with the test's home.
foreach(service org.freedesktop.secrets org.gnome.keyring)
  foreach(folder /usr/share/dbus-1/services /usr/local/share/dbus-1/services)
    if(EXISTS ${folder}/${service}.service)
      configure_file(${folder}/${service}.service ${OXB_TEST_SESSION_SERVICES}/${service}.service COPYONLY)
      break()
    endif()
  endforeach()
endforeach()
configure_file(${CMAKE_CURRENT_LIST_DIR}/../tools/testing/session-bus.conf.in ${OXB_TEST_SESSION_BUS_CONFIG} @ONLY)
if(OXB_DBUS_RUN_SESSION_PROGRAM)
  set(OXB_DBUS_RUN_SESSION ${OXB_DBUS_RUN_SESSION_PROGRAM} --config-file=${OXB_TEST_SESSION_BUS_CONFIG})
endif()

# The machine's desktop, as a test's environment would inherit it from whoever runs ctest. Its sound
# server too: PulseAudio's package hooks into ALSA's configuration, so that every program loading it
# asks through libpulse whether a server runs (and makes the pulse pcm the default where one does).
# A test is given a server address where none answers, and a runtime folder of the tests' own: where
# no XDG_RUNTIME_DIR is set, libpulse would otherwise link one from the user's ~/.config/pulse.
set(OXB_TEST_DESKTOP_LEFT
    "AT_SPI_BUS_ADDRESS=unset:" "DBUS_SESSION_BUS_ADDRESS=set:unix:path=${OXB_TEST_SESSION_DIR}/no-bus"
    "PULSE_SERVER=set:unix:${OXB_TEST_SESSION_DIR}/no-pulse" "PULSE_RUNTIME_PATH=set:${OXB_TEST_SESSION_DIR}/pulse-runtime")
set(OXB_TEST_ACCESSIBILITY_LEFT "QT_LINUX_ACCESSIBILITY_ALWAYS_ON=unset:" "QT_ACCESSIBILITY=unset:")

# Run at the end of the folder that added `test`, once its properties are all set: a test that turns
# Qt's bridge on says so in its own ENVIRONMENT, which the unsets would otherwise undo (CTest applies
# ENVIRONMENT_MODIFICATION after ENVIRONMENT).
function(oxb_test_leaves_the_desktop test)
  set(changes ${OXB_TEST_DESKTOP_LEFT})
  get_test_property(${test} ENVIRONMENT environment)
  if(NOT environment MATCHES "QT_LINUX_ACCESSIBILITY_ALWAYS_ON")
    list(APPEND changes ${OXB_TEST_ACCESSIBILITY_LEFT})
  endif()
  set_property(TEST ${test} APPEND PROPERTY ENVIRONMENT_MODIFICATION ${changes})
endfunction()

# Every test added with add_test, in any folder, leaves the desktop (CMake 3.25 sets a test's properties
# only from the folder that added it, so the call goes to the end of that folder).
function(add_test)
  _add_test(${ARGV})
  if(ARGV0 STREQUAL "NAME")
    # (Through EVAL, so that the name is the one of this call: a deferred call reads its arguments then.)
    cmake_language(EVAL CODE "cmake_language(DEFER CALL oxb_test_leaves_the_desktop [[${ARGV1}]])")
  endif()
endfunction()

# The same for the tests GoogleTest's discovery adds as they run (oxb_tests' PROPERTIES).
set(OXB_TEST_DESKTOP_ENVIRONMENT ${OXB_TEST_DESKTOP_LEFT} ${OXB_TEST_ACCESSIBILITY_LEFT})
