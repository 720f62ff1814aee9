# Included by ctest after a GoogleTest binary's tests were discovered (see
# loomhaven_test_folder): every test carries its folder's label; a test whose suite is not
# among LOOMHAVEN_SLOW_SUITES also "fast", one whose suite is among LOOMHAVEN_SWEEP_SUITES
# also "sweep". A discovered name is "Suite.Test", or for a parameterised suite
# "Prefix/Suite.Test/Parameter".
foreach(_test IN LISTS ${LOOMHAVEN_TEST_LIST})
  string(REGEX REPLACE "^([^./]*/)?([^.]*)\\..*$" "\\2" _suite "${_test}")
  set(_labels "${LOOMHAVEN_TEST_FOLDER}")
  # list(FIND), not IN_LIST: ctest reads this file without the project's policies.
  list(FIND LOOMHAVEN_SLOW_SUITES "${_suite}" _slow)
  if(_slow EQUAL -1)
    list(APPEND _labels fast)
  endif()
  list(FIND LOOMHAVEN_SWEEP_SUITES "${_suite}" _sweep)
  if(NOT _sweep EQUAL -1)
    list(APPEND _labels sweep)
  endif()
  set_tests_properties("${_test}" PROPERTIES LABELS "${_labels}")
endforeach()
