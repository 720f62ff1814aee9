# The warnings every target of ours is built with; third-party headers come in as SYSTEM.
# They become errors only where LOOMHAVEN_WARNINGS_AS_ERRORS is on: the project's presets and
# CI turn it on; a distribution builds with its own flags and compiler, where a new
# compiler's new warning must not stop the build.
option(LOOMHAVEN_WARNINGS_AS_ERRORS "Treat compiler warnings as errors (on in the presets)" OFF)

set(LOOMHAVEN_WARNING_FLAGS
  -Wall -Wextra -Wpedantic -Wold-style-cast -Wnon-virtual-dtor -Woverloaded-virtual
  -Wshadow -Wconversion -Wno-sign-conversion)
if(LOOMHAVEN_WARNINGS_AS_ERRORS)
  list(APPEND LOOMHAVEN_WARNING_FLAGS -Werror)
endif()
# GCC 12 reports -Wrestrict, -Warray-bounds, -Wstringop-overflow and -Wstringop-overread
# inside libstdc++'s own string concatenation and moves when optimising (GCC bugs 105329
# and 105651): false alarms in code that is not ours.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  list(APPEND LOOMHAVEN_WARNING_FLAGS -Wno-restrict)
  if(NOT CMAKE_BUILD_TYPE STREQUAL "Debug")
    list(APPEND LOOMHAVEN_WARNING_FLAGS -Wno-array-bounds -Wno-stringop-overflow
      -Wno-stringop-overread)
  endif()
endif()

function(loomhaven_warnings target)
  target_compile_options(${target} PRIVATE ${LOOMHAVEN_WARNING_FLAGS})
endfunction()

# A core folder becomes one static library of all its .cpp files, so that adding a file
# needs no edit here.
function(loomhaven_folder_library name)
  file(GLOB _sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  if(_sources)
    add_library(${name} STATIC ${_sources})
    loomhaven_warnings(${name})
    set(_scope PUBLIC)
  else()
    add_library(${name} INTERFACE)
    set(_scope INTERFACE)
  endif()
  target_include_directories(${name} ${_scope}
    "${CMAKE_SOURCE_DIR}/src" "${LOOMHAVEN_GENERATED_DIR}")
  target_link_libraries(${name} ${_scope} ${ARGN})
endfunction()
