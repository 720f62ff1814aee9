# The application's Qt pieces. Qt's generated sources (moc, type registration, QML cache)
# are not ours to fix, so the project's warnings apply to our own C++ files only.
function(loomhaven_qt_warnings target)
  get_target_property(_sources ${target} SOURCES)
  foreach(_source IN LISTS _sources)
    get_filename_component(_absolute "${_source}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
    if(_absolute MATCHES "\\.cpp$" AND _absolute MATCHES "^${CMAKE_SOURCE_DIR}/"
       AND NOT _absolute MATCHES "^${CMAKE_BINARY_DIR}/")
      set_property(SOURCE "${_source}" APPEND PROPERTY COMPILE_OPTIONS ${LOOMHAVEN_WARNING_FLAGS})
    endif()
  endforeach()
endfunction()

# Every QML module lands under one folder, where qmllint and qmlcachegen find them all.
set(QT_QML_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/qml")

# A Qt test under ctest: offscreen, and with Qt Quick's picture and texture caches (which
# Qt never frees at exit) kept out of the leak report.
function(loomhaven_qt_test name label)
  add_test(NAME ${name} COMMAND ${ARGN})
  set_tests_properties(${name} PROPERTIES
    LABELS ${label}
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:fast_unwind_on_malloc=0;LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/lsan_qt.supp")
endfunction()

# A QtTest binary of many suites: every *_test.cpp of the current folder is built into
# `target`, and each suite that one of them registers (LOOMHAVEN_QT_SUITE(Name)) becomes a
# ctest entry "<label>.<Name>". The suites are read from the files themselves, so a new one
# can never be left out of the run; editing a test file reads them again.
function(loomhaven_qt_test_binary target label)
  file(GLOB _tests CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp")
  add_executable(${target} ${ARGN} ${_tests})
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${_tests})
  foreach(_file IN LISTS _tests)
    file(STRINGS "${_file}" _lines REGEX "^LOOMHAVEN_QT_SUITE\\([A-Za-z0-9_]+\\)")
    foreach(_line IN LISTS _lines)
      string(REGEX REPLACE "^LOOMHAVEN_QT_SUITE\\(([A-Za-z0-9_]+)\\).*$" "\\1" _suite "${_line}")
      loomhaven_qt_test(${label}.${_suite} ${label} $<TARGET_FILE:${target}> ${_suite})
    endforeach()
  endforeach()
endfunction()
