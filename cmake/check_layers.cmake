# Fails when a source under SOURCE_DIR includes a header of a folder that
# is not below its own. Ranks, top to bottom; folders of one rank include
# nothing of each other (one rank's folders are joined by |):
#   addon
#   engine/pass
#   engine/formats  engine/tree  engine/cache  engine/runtime
#   engine/base
#   logging
#   common
# Only the addon may include node_api.h. Third-party code lives outside
# src/ and is not checked.
set(ranks addon engine/pass "engine/formats|engine/tree|engine/cache|engine/runtime" engine/base logging common)
list(LENGTH ranks rank_count)
math(EXPR last_rank "${rank_count} - 1")

# The rank of the folder `folder`, or -1.
function(rank_of folder out)
  set(found -1)
  foreach(rank RANGE ${last_rank})
    list(GET ranks ${rank} members)
    if(folder MATCHES "^(${members})$")
      set(found ${rank})
    endif()
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# The folder of a path below src/: "engine/<sub>" inside the engine, else
# its first component.
function(folder_of path out)
  if(path MATCHES "^(engine/[a-z_]+)/")
    set(${out} "${CMAKE_MATCH_1}" PARENT_SCOPE)
  elseif(path MATCHES "^([a-z_]+)/")
    set(${out} "${CMAKE_MATCH_1}" PARENT_SCOPE)
  else()
    set(${out} "" PARENT_SCOPE)
  endif()
endfunction()

set(violations "")
file(GLOB_RECURSE files RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/*.h" "${SOURCE_DIR}/*.cc")
foreach(shown IN LISTS files)
  folder_of("${shown}" folder)
  rank_of("${folder}" rank)
  if(rank EQUAL -1)
    string(APPEND violations "\n  ${shown}: in no layer (add its folder to cmake/check_layers.cmake)")
    continue()
  endif()
  file(STRINGS "${SOURCE_DIR}/${shown}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]")
  foreach(line IN LISTS includes)
    if(line MATCHES "[\"<]([a-z_]+/[^\">]+)[\">]")
      folder_of("${CMAKE_MATCH_1}" target_folder)
      rank_of("${target_folder}" target_rank)
      if(target_rank GREATER_EQUAL 0 AND NOT target_folder STREQUAL folder AND NOT target_rank GREATER rank)
        string(APPEND violations "\n  ${shown}: ${line} (${folder} may not include ${target_folder})")
      endif()
    endif()
    if(NOT folder STREQUAL "addon" AND line MATCHES "node_api|js_native_api")
      string(APPEND violations "\n  ${shown}: ${line} (only the addon may use Node-API)")
    endif()
  endforeach()
endforeach()
if(violations)
  message(FATAL_ERROR "Includes that point up the layers:${violations}")
endif()
