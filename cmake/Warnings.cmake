# Warnings are errors on every target of ours; third-party headers come in as SYSTEM.
function(loomhaven_warnings target)
  target_compile_options(${target} PRIVATE
    -Wall -Wextra -Wpedantic -Wold-style-cast -Wnon-virtual-dtor -Woverloaded-virtual
    -Wshadow -Wconversion -Wno-sign-conversion -Werror)
  # GCC 12 at -O3 reports -Wrestrict inside libstdc++'s own string concatenation (GCC bug
  # 105329), a false alarm that would stop every optimised build.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${target} PRIVATE -Wno-restrict)
  endif()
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
