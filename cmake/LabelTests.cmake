# Included by ctest after a GoogleTest binary's tests were discovered (see
# loomhaven_test_folder): every test whose suite is not among LOOMHAVEN_SLOW_SUITES gets the
# label "fast" beside its folder's. A discovered name is "Suite.Test", or for a
# parameterised suite "Prefix/Suite.Test/Parameter".
foreach(_test IN LISTS ${LOOMHAVEN_TEST_LIST})
  string(REGEX REPLACE "^([^./]*/)?([^.]*)\\..*$" "\\2" _suite "${_test}")
  # list(FIND), not IN_LIST: ctest reads this file without the project's policies.
  list(FIND LOOMHAVEN_SLOW_SUITES "${_suite}" _slow)
  if(_slow EQUAL -1)
    set_tests_properties("${_test}" PROPERTIES LABELS "${LOOMHAVEN_TEST_FOLDER};fast")
  endif()
endforeach()
