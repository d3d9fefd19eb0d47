# Finds the Debian-packaged libraries the build needs; a missing one stops the
# configuration with the name of the package that provides it.
find_package(Threads REQUIRED)

function(tamble_require_library target header library package)
  find_path(${target}_INCLUDE ${header})
  find_library(${target}_LIBRARY ${library})
  if(NOT ${target}_INCLUDE OR NOT ${target}_LIBRARY)
    if(library MATCHES "^lib")
      set(file "${library}")
    else()
      set(file "lib${library}")
    endif()
    message(FATAL_ERROR "${header} / ${file} not found: install the Debian package ${package} (apt-get install ${package})")
  endif()
  add_library(tamble::${target} INTERFACE IMPORTED GLOBAL)
  target_include_directories(tamble::${target} INTERFACE ${${target}_INCLUDE})
  target_link_libraries(tamble::${target} INTERFACE ${${target}_LIBRARY})
endfunction()

tamble_require_library(deflate libdeflate.h deflate libdeflate-dev)
# zstd linked statically with hidden symbols: a shared libzstd would bind to
# the zstd that the node executable may export; the addon uses the one it was
# built with.
if(zstd_LIBRARY AND NOT zstd_LIBRARY MATCHES "\\.a$")
  unset(zstd_LIBRARY CACHE)
endif()
tamble_require_library(zstd zstd.h libzstd.a libzstd-dev)
# libmd (BSD's message digests) for SHA-256: sha2.h and libmd, static in the
# portable build as every library there is.
tamble_require_library(md sha2.h md libmd-dev)
# xxHash is compiled in from its header (XXH_INLINE_ALL): no library to link,
# and none whose static archive a distribution may lack.
find_path(XXHASH_INCLUDE xxhash.h)
if(NOT XXHASH_INCLUDE)
  message(FATAL_ERROR "xxhash.h not found: install the Debian package libxxhash-dev (apt-get install libxxhash-dev)")
endif()
add_library(tamble::xxhash INTERFACE IMPORTED GLOBAL)
target_include_directories(tamble::xxhash INTERFACE ${XXHASH_INCLUDE})

find_path(ASIO_INCLUDE asio.hpp)
if(NOT ASIO_INCLUDE)
  message(FATAL_ERROR "asio.hpp not found: install the Debian package libasio-dev (apt-get install libasio-dev)")
endif()
add_library(tamble::asio INTERFACE IMPORTED GLOBAL)
target_include_directories(tamble::asio INTERFACE ${ASIO_INCLUDE})
# Asio detects aligned_alloc from a libstdc++ macro that only exists once a
# standard header has been included; fixing it here keeps every translation
# unit agreeing on how Asio allocates, whatever its include order.
target_compile_definitions(tamble::asio INTERFACE ASIO_STANDALONE ASIO_NO_DEPRECATED ASIO_HAS_STD_ALIGNED_ALLOC=1)

# Node-API headers come from the npm package node-api-headers, so the build
# downloads nothing. A cached directory that lost its header is looked up again.
if(TAMBLE_BUILD_ADDON AND (NOT NODE_API_INCLUDE_DIR OR NOT EXISTS "${NODE_API_INCLUDE_DIR}/node_api.h"))
  find_program(NODE_EXECUTABLE NAMES node nodejs)
  if(NOT NODE_EXECUTABLE)
    message(FATAL_ERROR "node not found: install Node.js (Debian package nodejs)")
  endif()
  execute_process(
    COMMAND ${NODE_EXECUTABLE} -p "require('node-api-headers').include_dir"
    WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
    OUTPUT_VARIABLE NODE_API_INCLUDE_DIR
    OUTPUT_STRIP_TRAILING_WHITESPACE
    RESULT_VARIABLE node_api_result)
  if(NOT node_api_result EQUAL 0 OR NOT EXISTS "${NODE_API_INCLUDE_DIR}/node_api.h")
    message(FATAL_ERROR "node_api.h not found: run 'npm install' so that the npm package node-api-headers is present")
  endif()
endif()
set(NODE_API_INCLUDE_DIR "${NODE_API_INCLUDE_DIR}" CACHE PATH "Directory holding node_api.h" FORCE)
