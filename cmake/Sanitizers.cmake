# One switch for the whole tree, so that every library and test agrees on the runtime.
if(LOOMHAVEN_SANITIZE)
  set(_san "-fsanitize=${LOOMHAVEN_SANITIZE}")
  add_compile_options(${_san} -fno-omit-frame-pointer -fno-sanitize-recover=all)
  add_link_options(${_san})
endif()
