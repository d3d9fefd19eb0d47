#include "addon/addon_error.h"

#include <array>

namespace tamble::addon {
namespace {

// Indexed by napi_status.
constexpr std::array<std::string_view, 23> kStatusNames = {
    "Ok",
    "InvalidArg",
    "ObjectExpected",
    "StringExpected",
    "NameExpected",
    "FunctionExpected",
    "NumberExpected",
    "BooleanExpected",
    "ArrayExpected",
    "GenericFailure",
    "PendingException",
    "Cancelled",
    "EscapeCalledTwice",
    "HandleScopeMismatch",
    "CallbackScopeMismatch",
    "QueueFull",
    "Closing",
    "BigintExpected",
    "DateExpected",
    "ArrayBufferExpected",
    "DetachableArraybufferExpected",
    "WouldDeadlock",
    "NoExternalBuffersAllowed",
};

static_assert(kStatusNames[napi_generic_failure] == "GenericFailure");
static_assert(kStatusNames[napi_no_external_buffers_allowed] == "NoExternalBuffersAllowed");

Result<napi_value> make_string(napi_env env, std::string_view text) {
  napi_value value = nullptr;
  TAMBLE_TRY(check(napi_create_string_utf8(env, text.data(), text.size(), &value)));
  return value;
}

}  // namespace

napi_value HeldValue::take() {
  if (ref_ == nullptr) return nullptr;
  napi_value value = nullptr;
  if (napi_get_reference_value(env_, ref_, &value) != napi_ok) value = nullptr;
  reset();
  return value;
}

void HeldValue::reset() {
  if (ref_ == nullptr) return;
  // Deleting can only fail for a reference that is not ours; nothing to undo.
  static_cast<void>(napi_delete_reference(env_, std::exchange(ref_, nullptr)));
}

std::string_view status_name(napi_status status) {
  const auto index = static_cast<std::size_t>(status);
  return index < kStatusNames.size() ? kStatusNames[index] : "Unknown";
}

Result<napi_value> to_js_value(napi_env env, AddonError error) {
  if (error.held) {
    if (napi_value held = error.held.take()) {
      bool is_error = false;
      TAMBLE_TRY(check(napi_is_error(env, held, &is_error)));
      if (is_error) return held;
    }
  }
  auto code = make_string(env, status_name(error.status));
  if (!code) return code;
  auto message = make_string(env, error.message);
  if (!message) return message;
  napi_value value = nullptr;
  TAMBLE_TRY(check(napi_create_error(env, *code, *message, &value)));
  return value;
}

void throw_error(napi_env env, AddonError error) {
  // The exception that made the call fail is already on its way to the caller.
  if (error.status == napi_pending_exception) return;

  bool pending = false;
  if (napi_is_exception_pending(env, &pending) == napi_ok && pending) {
    napi_value exception = nullptr;
    if (napi_get_and_clear_last_exception(env, &exception) == napi_ok) {
      static_cast<void>(napi_throw(env, exception));
      return;
    }
  }

  const std::string code(status_name(error.status));
  const std::string message = error.message;
  auto value = to_js_value(env, std::move(error));
  if (value && napi_throw(env, *value) == napi_ok) return;
  // Making the Error failed: napi_throw_error builds a plainer one from the
  // same texts, so the caller still learns what went wrong.
  static_cast<void>(napi_throw_error(env, code.c_str(), message.c_str()));
}

}  // namespace tamble::addon
