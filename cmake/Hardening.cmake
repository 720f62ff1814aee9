# An optimised build is the one people install, so it gets the protections Debian builds
# its own packages with: checked libc calls, stack canaries, and a read-only relocation
# table resolved at start-up.
if(CMAKE_BUILD_TYPE STREQUAL "Release" AND NOT LOOMHAVEN_SANITIZE AND NOT LOOMHAVEN_BUILD_FUZZ)
  add_compile_definitions(_FORTIFY_SOURCE=2)
  add_compile_options(-fstack-protector-strong)
  add_link_options(-Wl,-z,relro -Wl,-z,now)
endif()
