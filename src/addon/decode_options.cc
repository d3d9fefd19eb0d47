#include "addon/decode_options.h"

#include "engine/pass/listed_paths.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace tamble::addon {
namespace {

// Indexed by napi_valuetype; a BigInt and anything newer are "Unknown".
constexpr std::array<std::string_view, 9> kValueTypeNames = {
    "Undefined", "Null", "Boolean", "Number", "String", "Symbol", "Object", "Function", "External",
};

std::string value_type_name(napi_valuetype type) {
  const auto index = static_cast<std::size_t>(type);
  return std::string(index < kValueTypeNames.size() ? kValueTypeNames[index] : "Unknown");
}

constexpr std::string_view kDescribeFailed =
    "Failed to describe the value that could not be converted into the native string type";

// Runs on the JavaScript thread, as does everything below. The error of a
// failed call made while describing a value. When the call
// left an exception pending (a throwing toJSON or `name` getter, a circular
// object) that exception is the error, held so that it is thrown as itself.
AddonError described_failure(napi_env env, napi_status status) {
  bool pending = false;
  napi_value exception = nullptr;
  if (napi_is_exception_pending(env, &pending) != napi_ok || !pending ||
      napi_get_and_clear_last_exception(env, &exception) != napi_ok) {
    return AddonError{status, std::string(kDescribeFailed), {}};
  }

  AddonError error{napi_generic_failure, {}, {}};
  napi_value text = nullptr;
  size_t length = 0;
  if (napi_coerce_to_string(env, exception, &text) == napi_ok &&
      napi_get_value_string_utf8(env, text, nullptr, 0, &length) == napi_ok) {
    error.message.resize(length);
    if (napi_get_value_string_utf8(env, text, error.message.data(), length + 1, &length) != napi_ok) {
      length = 0;
    }
    error.message.resize(length);
  } else {
    // The exception does not turn into text (a Symbol, a throwing toString):
    // drop what that attempt threw, the caught exception stays the error.
    napi_value ignored = nullptr;
    static_cast<void>(napi_get_and_clear_last_exception(env, &ignored));
  }
  napi_ref ref = nullptr;
  if (napi_create_reference(env, exception, 1, &ref) == napi_ok) error.held = HeldValue(env, ref);
  return error;
}

Status describe_check(napi_env env, napi_status status) {
  if (status == napi_ok) return {};
  return std::unexpected(described_failure(env, status));
}

// Which of the two reads of a string refused, and with which status.
struct FailedRead {
  napi_status status;
  bool first_call;
};

// The bytes of a JavaScript string, taken as UTF-8 as Node-API writes them.
std::expected<std::string, FailedRead> read_string(napi_env env, napi_value value) {
  size_t length = 0;
  if (napi_status s = napi_get_value_string_utf8(env, value, nullptr, 0, &length); s != napi_ok) {
    return std::unexpected(FailedRead{s, true});
  }
  // A std::string of `length` bytes owns length + 1, room for the terminator
  // that Node-API writes after the last byte.
  std::string text(length, '\0');
  size_t written = 0;
  if (napi_status s = napi_get_value_string_utf8(env, value, text.data(), length + 1, &written); s != napi_ok) {
    return std::unexpected(FailedRead{s, false});
  }
  text.resize(written);
  return text;
}

// A string read while describing a value: its failure is the description's.
Result<std::string> read_described_string(napi_env env, napi_value value) {
  auto text = read_string(env, value);
  if (!text) return std::unexpected(described_failure(env, text.error().status));
  return std::move(*text);
}

// `value` converted with String(value), as a native string.
Result<std::string> coerced_text(napi_env env, napi_value value) {
  napi_value text = nullptr;
  TAMBLE_TRY(describe_check(env, napi_coerce_to_string(env, value, &text)));
  return read_described_string(env, text);
}

// The text the global JSON.stringify returns for `value`.
Result<std::string> json_text(napi_env env, napi_value value) {
  napi_value global = nullptr;
  napi_value json = nullptr;
  napi_value stringify = nullptr;
  napi_value text = nullptr;
  TAMBLE_TRY(describe_check(env, napi_get_global(env, &global)));
  TAMBLE_TRY(describe_check(env, napi_get_named_property(env, global, "JSON", &json)));
  TAMBLE_TRY(describe_check(env, napi_get_named_property(env, json, "stringify", &stringify)));
  TAMBLE_TRY(describe_check(env, napi_call_function(env, json, stringify, 1, &value, &text)));
  // JSON.stringify gives undefined, not text, for an object whose toJSON
  // returns undefined: reading it fails with StringExpected.
  return read_described_string(env, text);
}

// How a value that is not a string is shown between backquotes.
Result<std::string> describe_value(napi_env env, napi_value value) {
  napi_valuetype type = napi_undefined;
  TAMBLE_TRY(describe_check(env, napi_typeof(env, value, &type)));
  switch (type) {
    case napi_boolean:
    case napi_number: {
      auto text = coerced_text(env, value);
      if (!text) return text;
      return value_type_name(type) + " " + *text + " ";
    }
    case napi_object: {
      auto text = json_text(env, value);
      if (!text) return text;
      return "Object " + *text;
    }
    case napi_function: {
      napi_value name = nullptr;
      TAMBLE_TRY(describe_check(env, napi_get_named_property(env, value, "name", &name)));
      auto text = coerced_text(env, name);
      if (!text) return text;
      return "function " + *text + "(..) ";
    }
    default:
      return value_type_name(type);
  }
}

Result<bool> to_native_bool(napi_env env, napi_value value) {
  bool result = false;
  TAMBLE_TRY(
      check(napi_get_value_bool(env, value, &result), "Failed to convert the napi value into the native boolean type"));
  return result;
}

Result<std::int32_t> to_native_int32(napi_env env, napi_value value) {
  std::int32_t result = 0;
  const napi_status status = napi_get_value_int32(env, value, &result);
  if (status == napi_ok) return result;
  napi_valuetype type = napi_undefined;
  TAMBLE_TRY(check(napi_typeof(env, value, &type)));
  return fail(status, "Failed to convert a napi value of type " + value_type_name(type) +
                          " into the native 32-bit integer type");
}

Result<std::vector<std::string>> to_native_string_list(napi_env env, napi_value value) {
  bool is_array = false;
  TAMBLE_TRY(check(napi_is_array(env, value, &is_array), "Failed to check given napi value is array"));
  if (!is_array) return fail(napi_invalid_arg, "Given napi value is not an array");
  std::uint32_t length = 0;
  TAMBLE_TRY(check(napi_get_array_length(env, value, &length), "Failed to get Array length"));

  std::vector<std::string> list;
  // A sparse array may claim billions of elements; its first hole fails.
  list.reserve(std::min<std::uint32_t>(length, 1024));
  for (std::uint32_t i = 0; i < length; ++i) {
    napi_value element = nullptr;
    if (napi_status s = napi_get_element(env, value, i, &element); s != napi_ok) {
      return fail(s, "Failed to get element with index `" + std::to_string(i) + "`");
    }
    auto text = to_native_string(env, element);
    if (!text) return std::unexpected(std::move(text).error());
    list.push_back(std::move(*text));
  }
  return list;
}

// Reads options[key] and converts it. Failures of the read and of the
// conversion name the key; a missing key has a message of its own.
template <typename Convert>
auto read_key(napi_env env, napi_value options, const char* key, Convert convert) -> decltype(convert(env, options)) {
  const std::string suffix = std::string(" on Options.") + key;
  napi_value value = nullptr;
  if (napi_status s = napi_get_named_property(env, options, key, &value); s != napi_ok) {
    return fail(s, std::string("Failed to get property with field `") + key + "`" + suffix);
  }
  napi_valuetype type = napi_undefined;
  if (napi_status s = napi_typeof(env, value, &type); s != napi_ok) return fail(s, suffix);
  if (type == napi_undefined) return fail(napi_invalid_arg, std::string("Missing field `") + key + "`");

  auto converted = convert(env, value);
  if (!converted) converted.error().message += suffix;
  return converted;
}

// The value and type of an opt-in key; a key that is absent reads as
// undefined.
Status read_optional_key(napi_env env, napi_value options, const char* key, napi_value& value, napi_valuetype& type) {
  if (napi_status s = napi_get_named_property(env, options, key, &value); s != napi_ok) {
    return fail(s, std::string("Failed to get property with field `") + key + "`" + " on Options." + key);
  }
  if (napi_status s = napi_typeof(env, value, &type); s != napi_ok) return fail(s, std::string(" on Options.") + key);
  return {};
}

// An opt-in boolean key: undefined (or no key) leaves `flag` as it is; any
// other value must be a boolean, with the errors of read_key.
Status read_optional_flag(napi_env env, napi_value options, const char* key, bool& flag) {
  napi_value value = nullptr;
  napi_valuetype type = napi_undefined;
  if (auto read = read_optional_key(env, options, key, value, type); !read) return read;
  if (type == napi_undefined) return {};
  auto converted = to_native_bool(env, value);
  if (!converted) {
    converted.error().message += std::string(" on Options.") + key;
    return std::unexpected(std::move(converted).error());
  }
  flag = *converted;
  return {};
}

// An opt-in string key: undefined (or no key) leaves `text` empty; any
// other value must be a string without a NUL byte (the system's paths end
// at one).
Status read_optional_string(napi_env env, napi_value options, const char* key, std::optional<std::string>& text) {
  napi_value value = nullptr;
  napi_valuetype type = napi_undefined;
  if (auto read = read_optional_key(env, options, key, value, type); !read) return read;
  if (type == napi_undefined) return {};
  auto converted = to_native_string(env, value);
  if (!converted) {
    converted.error().message += std::string(" on Options.") + key;
    return std::unexpected(std::move(converted).error());
  }
  if (converted->empty() || converted->find('\0') != std::string::npos) {
    return fail(napi_invalid_arg, std::string("Expected a non-empty string without a NUL byte on Options.") + key);
  }
  text = std::move(*converted);
  return {};
}

// An opt-in number key: undefined (or no key) leaves `number` empty; any
// other value must be a number (its range is the caller's to check).
Status read_optional_number(napi_env env, napi_value options, const char* key, std::optional<double>& number) {
  napi_value value = nullptr;
  napi_valuetype type = napi_undefined;
  if (auto read = read_optional_key(env, options, key, value, type); !read) return read;
  if (type == napi_undefined) return {};
  double converted = 0;
  if (napi_status s = napi_get_value_double(env, value, &converted); s != napi_ok) {
    return fail(s, "Failed to convert a napi value of type " + value_type_name(type) +
                       " into the native 64-bit float type on Options." + key);
  }
  number = converted;
  return {};
}

// An opt-in whole number of `unit`s ("bytes"): undefined (or no key) leaves
// `number` empty; any other value must be a whole number from 0 to 2^53.
Status read_optional_whole(napi_env env, napi_value options, const char* key, const char* unit,
                           std::optional<std::uint64_t>& whole) {
  std::optional<double> read;
  TAMBLE_TRY(read_optional_number(env, options, key, read));
  if (!read) return {};
  const double number = *read;
  if (!(number >= 0 && number <= 9007199254740992.0) || number != std::floor(number)) {
    return fail(napi_invalid_arg,
                std::string("Expected a whole number of ") + unit + " from 0 to 2^53 on Options." + key);
  }
  whole = static_cast<std::uint64_t>(number);
  return {};
}

// The opt-in cpus key: undefined (or no key) leaves `cpus` empty; any other
// value must be a whole number from 1 to 1024.
Status read_optional_cpus(napi_env env, napi_value options, const char* key, std::optional<std::uint32_t>& cpus) {
  std::optional<double> read;
  TAMBLE_TRY(read_optional_number(env, options, key, read));
  if (!read) return {};
  const double number = *read;
  if (!(number >= 1 && number <= 1024) || number != std::floor(number)) {
    return fail(napi_invalid_arg, std::string("Expected a whole number of CPUs from 1 to 1024 on Options.") + key);
  }
  cpus = static_cast<std::uint32_t>(number);
  return {};
}

// An opt-in count of bytes: undefined (or no key) leaves `bytes` as it is.
Status read_optional_bytes(napi_env env, napi_value options, const char* key, std::uint64_t& bytes) {
  std::optional<std::uint64_t> whole;
  TAMBLE_TRY(read_optional_whole(env, options, key, "bytes", whole));
  if (whole) bytes = *whole;
  return {};
}

// The opt-in minRatio key: undefined (or no key) leaves `ratio` empty; any
// other value must be a number r with 0 < r <= 1.
Status read_optional_ratio(napi_env env, napi_value options, const char* key, std::optional<double>& ratio) {
  std::optional<double> read;
  TAMBLE_TRY(read_optional_number(env, options, key, read));
  if (!read) return {};
  const double number = *read;
  if (!(number > 0 && number <= 1)) {
    return fail(napi_invalid_arg, std::string("Expected a ratio r with 0 < r <= 1 on Options.") + key);
  }
  ratio = number;
  return {};
}

// The opt-in paths key: undefined (or no key) leaves `paths` empty; any
// other value must be an array of paths below the directory.
Status read_optional_paths(napi_env env, napi_value options, const char* key,
                           std::optional<std::vector<std::string>>& paths) {
  napi_value value = nullptr;
  napi_valuetype type = napi_undefined;
  if (auto read = read_optional_key(env, options, key, value, type); !read) return read;
  if (type == napi_undefined) return {};
  auto list = to_native_string_list(env, value);
  if (!list) {
    list.error().message += std::string(" on Options.") + key;
    return std::unexpected(std::move(list).error());
  }
  for (std::size_t i = 0; i < list->size(); ++i) {
    if (!is_listable_path((*list)[i])) {
      return fail(napi_invalid_arg,
                  "Expected a relative path below the directory (no leading \"/\", no empty, "
                  "\".\" or \"..\" part, no NUL byte) at index " +
                      std::to_string(i) + " on Options." + key);
    }
  }
  sort_listed(*list);
  paths = std::move(*list);
  return {};
}

// "k/n" with 1 <= k <= n, both decimal without sign or leading zero.
std::optional<Options::Shard> parse_shard(std::string_view text) {
  const auto read_count = [](std::string_view digits) -> std::optional<std::uint32_t> {
    if (digits.empty() || digits.size() > 9 || digits[0] == '0') return std::nullopt;
    std::uint32_t value = 0;
    for (char c : digits) {
      if (c < '0' || c > '9') return std::nullopt;
      value = value * 10 + static_cast<std::uint32_t>(c - '0');
    }
    return value;
  };
  const std::size_t slash = text.find('/');
  if (slash == std::string_view::npos) return std::nullopt;
  const auto index = read_count(text.substr(0, slash));
  const auto count = read_count(text.substr(slash + 1));
  if (!index || !count || *index > *count) return std::nullopt;
  return Options::Shard{*index, *count};
}

// The opt-in shard key: undefined (or no key) leaves `shard` empty.
Status read_optional_shard(napi_env env, napi_value options, const char* key, std::optional<Options::Shard>& shard) {
  std::optional<std::string> text;
  if (auto read = read_optional_string(env, options, key, text); !read) return read;
  if (!text) return {};
  shard = parse_shard(*text);
  if (!shard) {
    return fail(napi_invalid_arg, std::string("Expected \"k/n\", a shard k of n with 1 <= k <= n, on Options.") + key);
  }
  return {};
}

// The opt-in onProgress key: undefined (or no key) leaves `function` null;
// any other value, null included, must be a function.
Status read_optional_function(napi_env env, napi_value options, const char* key, napi_value& function) {
  napi_value value = nullptr;
  napi_valuetype type = napi_undefined;
  if (auto read = read_optional_key(env, options, key, value, type); !read) return read;
  if (type == napi_undefined) return {};
  if (type != napi_function) {
    return fail(napi_function_expected, "Failed to convert a napi value of type " + value_type_name(type) +
                                            " into a JavaScript function on Options." + key);
  }
  function = value;
  return {};
}

// The opt-in dictionaries key: undefined (or no key) leaves `pairs` empty;
// any other value must be an array of objects, each with `file` and
// `dictionary` non-empty strings without a NUL byte.
Status read_optional_pairs(napi_env env, napi_value options, const char* key,
                           std::vector<Options::DictionaryPair>& pairs) {
  napi_value value = nullptr;
  napi_valuetype type = napi_undefined;
  if (auto read = read_optional_key(env, options, key, value, type); !read) return read;
  if (type == napi_undefined) return {};
  const std::string expected = std::string("Expected an array of { file, dictionary } objects with non-empty ") +
                               "strings without a NUL byte on Options." + key;
  bool is_array = false;
  TAMBLE_TRY(check(napi_is_array(env, value, &is_array), "Failed to check given napi value is array"));
  if (!is_array) return fail(napi_invalid_arg, expected);
  std::uint32_t length = 0;
  TAMBLE_TRY(check(napi_get_array_length(env, value, &length), "Failed to get Array length"));
  pairs.reserve(std::min<std::uint32_t>(length, 1024));
  for (std::uint32_t i = 0; i < length; ++i) {
    napi_value element = nullptr;
    if (napi_status s = napi_get_element(env, value, i, &element); s != napi_ok) {
      return fail(s, "Failed to get element with index `" + std::to_string(i) + "`" + " on Options." + key);
    }
    napi_valuetype element_type = napi_undefined;
    TAMBLE_TRY(check(napi_typeof(env, element, &element_type), std::string(" on Options.") + key));
    if (element_type != napi_object) return fail(napi_invalid_arg, expected);
    Options::DictionaryPair pair;
    for (auto [name, text] : {std::pair{"file", &pair.file}, std::pair{"dictionary", &pair.dictionary}}) {
      napi_value field = nullptr;
      napi_valuetype field_type = napi_undefined;
      if (auto read = read_optional_key(env, element, name, field, field_type); !read) return read;
      if (field_type != napi_string) return fail(napi_invalid_arg, expected);
      auto converted = to_native_string(env, field);
      if (!converted || converted->empty() || converted->find('\0') != std::string::npos) {
        return fail(napi_invalid_arg, expected);
      }
      *text = std::move(*converted);
    }
    pairs.push_back(std::move(pair));
  }
  return {};
}

}  // namespace

Result<std::string> to_native_string(napi_env env, napi_value value) {
  auto text = read_string(env, value);
  if (text) return std::move(*text);

  auto description = describe_value(env, value);
  if (!description) return description;
  // The first read asks JavaScript about the value, the second reads what
  // Node-API holds for it; the message says which one refused.
  const char* noun = text.error().first_call ? "JavaScript value" : "napi value";
  return fail(text.error().status,
              std::string("Failed to convert the ") + noun + " `" + *description + "` into the native string type");
}

Result<Options> decode_options(napi_env env, napi_value value, napi_value& on_progress) {
  Options options;
  auto gzip = read_key(env, value, "gzip", to_native_bool);
  if (!gzip) return std::unexpected(std::move(gzip).error());
  options.gzip = *gzip;

  auto brotli = read_key(env, value, "brotli", to_native_bool);
  if (!brotli) return std::unexpected(std::move(brotli).error());
  options.brotli = *brotli;

  auto extensions = read_key(env, value, "fileExtensions", to_native_string_list);
  if (!extensions) return std::unexpected(std::move(extensions).error());
  options.file_extensions = std::move(*extensions);

  auto batch_size = read_key(env, value, "batchSize", to_native_int32);
  if (!batch_size) return std::unexpected(std::move(batch_size).error());
  options.batch_size = *batch_size;

  TAMBLE_TRY(read_optional_function(env, value, "onProgress", on_progress));
  TAMBLE_TRY(read_optional_flag(env, value, "zstd", options.zstd));
  TAMBLE_TRY(read_optional_flag(env, value, "incremental", options.incremental));
  TAMBLE_TRY(read_optional_flag(env, value, "skipLarger", options.skip_larger));
  TAMBLE_TRY(read_optional_flag(env, value, "removeOrphans", options.remove_orphans));
  TAMBLE_TRY(read_optional_string(env, value, "cache", options.cache));
  TAMBLE_TRY(read_optional_bytes(env, value, "cacheMaxBytes", options.cache_max_bytes));
  TAMBLE_TRY(read_optional_shard(env, value, "shard", options.shard));
  TAMBLE_TRY(read_optional_flag(env, value, "splitBrotli", options.split_brotli));
  TAMBLE_TRY(read_optional_pairs(env, value, "dictionaries", options.dictionaries));
  TAMBLE_TRY(read_optional_bytes(env, value, "threshold", options.threshold));
  TAMBLE_TRY(read_optional_ratio(env, value, "minRatio", options.min_ratio));
  TAMBLE_TRY(read_optional_paths(env, value, "paths", options.paths));
  TAMBLE_TRY(read_optional_whole(env, value, "keepOrphansSince", "milliseconds", options.keep_orphans_since_ms));
  TAMBLE_TRY(read_optional_cpus(env, value, "cpus", options.cpus));
  TAMBLE_TRY(read_optional_flag(env, value, "reportFiles", options.report_files));
  return options;
}

Result<Arguments> decode_arguments(napi_env env, napi_callback_info info) {
  size_t argc = 2;
  napi_value argv[2] = {nullptr, nullptr};
  napi_value receiver = nullptr;
  TAMBLE_TRY(
      check(napi_get_cb_info(env, info, &argc, argv, &receiver, nullptr), "Failed to initialize napi function call."));

  napi_value on_progress = nullptr;
  auto options = decode_options(env, argv[0], on_progress);
  if (!options) return std::unexpected(std::move(options).error());
  // The directory is not an option: its failure names no key.
  auto directory = to_native_string(env, argv[1]);
  if (!directory) return std::unexpected(std::move(directory).error());
  // The system's paths end at a NUL: 'dist\0/../../other' would walk dist.
  if (directory->find('\0') != std::string::npos) {
    return fail(napi_invalid_arg, "The directory must not contain a NUL byte");
  }
  return Arguments{std::move(*options), std::move(*directory), on_progress};
}

}  // namespace tamble::addon
