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
  set(_headers ${_loomhaven_pch_std})
  if(kind STREQUAL "gtest")
    list(APPEND _headers <gtest/gtest.h> <gmock/gmock.h>)
  elseif(kind STREQUAL "qt")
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
  if(NOT kind STREQUAL "gtest")
    target_compile_options(${target} PRIVATE -Wpedantic)
  endif()
  target_precompile_headers(${target} PRIVATE ${_headers})
endfunction()
