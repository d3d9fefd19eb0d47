# -DTAMBLE_PORTABLE=ON builds the addon that the npm package ships: every
# library it links comes from a static archive, so the .node needs nothing
# beyond libc, libm, libgcc_s and the dynamic loader, on any glibc system at
# or above the floor the loader checks (lib/native/choose-binary.js).
#
# A library joins by being found with tamble_require_library (or any plain
# find_library) after this file is included: here only static archives are
# looked for, so libzstd.a (libzstd-dev) or libxxhash.a is picked up as
# libdeflate.a is. scripts/prebuild.js checks the result with readelf.
option(TAMBLE_PORTABLE "Link every library statically, as the prebuilt addons are" OFF)

if(TAMBLE_PORTABLE)
  set(CMAKE_FIND_LIBRARY_SUFFIXES .a)
endif()

# Called on the addon target. libgcc_s stays shared: the static unwinder of
# g++ 12 calls _dl_find_object, which only glibc 2.35 has.
function(tamble_link_portably target)
  if(NOT TAMBLE_PORTABLE)
    return()
  endif()
  target_sources(${target} PRIVATE ${CMAKE_SOURCE_DIR}/src/addon/portable_arc4random.cc)
  target_link_options(${target} PRIVATE -static-libstdc++ -Wl,--as-needed -Wl,-O1 -s)
endfunction()
