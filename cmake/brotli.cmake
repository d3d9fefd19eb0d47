# Brotli 1.1.0 from third_party/brotli (its README says where it comes from
# and how to update it): the encoder with our continuation prefix, and the
# decoder that checks split streams. Compiled into the addon, so the .br
# bytes depend on these sources alone, not on a system's library.
#
# Included before the project's warning flags: third-party code is built
# with its own (no -Werror; a newer compiler's warnings there are not ours
# to fix). -ffp-contract=off: the encoder's cost model is floating point,
# and fused multiply-adds (which g++ emits for arm64 by default) would
# change its choices, so x64 and arm64 would write different bytes.
enable_language(C)

set(TAMBLE_BROTLI_DIR ${CMAKE_SOURCE_DIR}/third_party/brotli)
add_library(tamble_brotli STATIC
  ${TAMBLE_BROTLI_DIR}/c/common/constants.c
  ${TAMBLE_BROTLI_DIR}/c/common/context.c
  ${TAMBLE_BROTLI_DIR}/c/common/dictionary.c
  ${TAMBLE_BROTLI_DIR}/c/common/platform.c
  ${TAMBLE_BROTLI_DIR}/c/common/shared_dictionary.c
  ${TAMBLE_BROTLI_DIR}/c/common/transform.c
  ${TAMBLE_BROTLI_DIR}/c/dec/bit_reader.c
  ${TAMBLE_BROTLI_DIR}/c/dec/decode.c
  ${TAMBLE_BROTLI_DIR}/c/dec/huffman.c
  ${TAMBLE_BROTLI_DIR}/c/dec/state.c
  ${TAMBLE_BROTLI_DIR}/c/enc/backward_references.c
  ${TAMBLE_BROTLI_DIR}/c/enc/backward_references_hq.c
  ${TAMBLE_BROTLI_DIR}/c/enc/bit_cost.c
  ${TAMBLE_BROTLI_DIR}/c/enc/block_splitter.c
  ${TAMBLE_BROTLI_DIR}/c/enc/brotli_bit_stream.c
  ${TAMBLE_BROTLI_DIR}/c/enc/cluster.c
  ${TAMBLE_BROTLI_DIR}/c/enc/command.c
  ${TAMBLE_BROTLI_DIR}/c/enc/compound_dictionary.c
  ${TAMBLE_BROTLI_DIR}/c/enc/compress_fragment.c
  ${TAMBLE_BROTLI_DIR}/c/enc/compress_fragment_two_pass.c
  ${TAMBLE_BROTLI_DIR}/c/enc/dictionary_hash.c
  # c/enc/encode.c, with our addition after it in the same unit.
  ${TAMBLE_BROTLI_DIR}/continuation_prefix.c
  ${TAMBLE_BROTLI_DIR}/c/enc/encoder_dict.c
  ${TAMBLE_BROTLI_DIR}/c/enc/entropy_encode.c
  ${TAMBLE_BROTLI_DIR}/c/enc/fast_log.c
  ${TAMBLE_BROTLI_DIR}/c/enc/histogram.c
  ${TAMBLE_BROTLI_DIR}/c/enc/literal_cost.c
  ${TAMBLE_BROTLI_DIR}/c/enc/memory.c
  ${TAMBLE_BROTLI_DIR}/c/enc/metablock.c
  ${TAMBLE_BROTLI_DIR}/c/enc/static_dict.c
  ${TAMBLE_BROTLI_DIR}/c/enc/utf8_util.c
)
# As upstream's own build defines them for Linux.
target_compile_definitions(tamble_brotli PRIVATE OS_LINUX BROTLI_HAVE_LOG2=1)
target_compile_options(tamble_brotli PRIVATE -ffp-contract=off "-ffile-prefix-map=${CMAKE_SOURCE_DIR}/=")
target_include_directories(tamble_brotli PUBLIC ${TAMBLE_BROTLI_DIR}/c/include ${TAMBLE_BROTLI_DIR})
set_target_properties(tamble_brotli PROPERTIES C_STANDARD 99 C_EXTENSIONS ON C_VISIBILITY_PRESET hidden)
target_link_libraries(tamble_brotli PUBLIC m)
