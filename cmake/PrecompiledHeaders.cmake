# The heavy outside headers that most files of a target include (the test framework, Qt's
# test and Quick headers, the standard library) are parsed once per target instead of once
# per file: in the sanitizer builds most of a Qt file's compile time goes to them. Only
# outside headers go in, so editing the project's own headers rebuilds no more than before.
option(LOOMHAVEN_PCH "Precompile the common outside headers of the bigger targets" ON)

set(_loomhaven_pch_std
  <algorithm> <atomic> <chrono> <cstdint> <filesystem> <functional> <map> <memory> <mutex>
  <optional> <set> <string> <string_view> <thread> <utility> <vector>)

# kind: "gtest" for the GoogleTest suites, "qt" for the window's code, "qttest" for its
# QtTest suites.
function(loomhaven_precompile target kind)
  if(NOT LOOMHAVEN_PCH)
    return()
  endif()
  if(kind STREQUAL "gtest")
    # Every GoogleTest suite is built with the same flags: they share one header, made
    # once by a target of its own instead of once per suite.
    _loomhaven_gtest_header()
    # Some suites get -pthread from a library they link (GLib's flags) and the header is
    # used only where it defines the same macros: all of them have it.
    target_compile_options(${target} PRIVATE -pthread)
    target_precompile_headers(${target} REUSE_FROM loomhaven_gtest_pch)
    return()
  endif()
  set(_headers ${_loomhaven_pch_std})
  if(kind STREQUAL "qt")
    list(APPEND _headers <QObject> <QString> <QUrl> <QVariantMap> <QPointer>
         <QAbstractListModel> <QtQml/qqmlregistration.h>)
  elseif(kind STREQUAL "qttest")
    list(APPEND _headers <QtTest/QtTest> <QSignalSpy> <QRegularExpression> <QQmlEngine>
         <QQmlApplicationEngine> <QQmlComponent> <QQuickItem> <QQuickWindow>)
  else()
    message(FATAL_ERROR "loomhaven_precompile: unknown kind ${kind}")
  endif()
  # A precompiled header is used only where the predefined macros match, and -Wpedantic
  # changes one (__cpp_runtime_arrays). The window's targets give their own files the
  # warning flags file by file (so that Qt's generated files are spared -Werror); the
  # header is built with the target's flags, so -Wpedantic goes on the whole target.
  target_compile_options(${target} PRIVATE -Wpedantic)
  target_precompile_headers(${target} PRIVATE ${_headers})
endfunction()

# The GoogleTest suites' shared header: an object library of one empty file, with the
# suites' flags.
function(_loomhaven_gtest_header)
  if(TARGET loomhaven_gtest_pch)
    return()
  endif()
  set(_source "${CMAKE_BINARY_DIR}/loomhaven_gtest_pch.cpp")
  file(WRITE "${_source}" "// The GoogleTest suites' precompiled header is made for this file.\n")
  add_library(loomhaven_gtest_pch OBJECT "${_source}")
  target_link_libraries(loomhaven_gtest_pch PRIVATE GTest::gtest GTest::gmock)
  loomhaven_warnings(loomhaven_gtest_pch)
  target_compile_options(loomhaven_gtest_pch PRIVATE -pthread)
  target_precompile_headers(loomhaven_gtest_pch PRIVATE
    ${_loomhaven_pch_std} <gtest/gtest.h> <gmock/gmock.h>)
endfunction()
