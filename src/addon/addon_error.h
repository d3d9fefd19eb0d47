// The error value of the addon boundary and the two ways it reaches
// JavaScript: thrown from a call, or turned into a value for a rejection.
#pragma once

#include <node_api.h>

#include <expected>
#include <string>
#include <string_view>
#include <utility>

namespace tamble::addon {

// A strong reference to a JavaScript value that an error carries (the
// exception caught while describing a value). Move-only; deletes its
// reference once, when it is taken or dropped. Lives only on the JavaScript
// thread of its environment.
class HeldValue {
 public:
  HeldValue() = default;
  HeldValue(napi_env env, napi_ref ref) : env_(env), ref_(ref) {}
  HeldValue(HeldValue&& other) noexcept : env_(other.env_), ref_(std::exchange(other.ref_, nullptr)) {}
  HeldValue& operator=(HeldValue&& other) noexcept {
    if (this != &other) {
      reset();
      env_ = other.env_;
      ref_ = std::exchange(other.ref_, nullptr);
    }
    return *this;
  }
  HeldValue(const HeldValue&) = delete;
  HeldValue& operator=(const HeldValue&) = delete;
  ~HeldValue() { reset(); }

  explicit operator bool() const { return ref_ != nullptr; }

  // Runs on the JavaScript thread. The value, or nullptr when the reference
  // no longer yields one; the reference is deleted either way.
  napi_value take();

 private:
  void reset();

  napi_env env_ = nullptr;
  napi_ref ref_ = nullptr;
};

struct AddonError {
  napi_status status = napi_generic_failure;  // becomes `code`
  std::string message;                        // becomes `message`, may be empty
  HeldValue held;                             // used instead of a new Error when it is one
};

template <typename T>
using Result = std::expected<T, AddonError>;
using Status = Result<void>;

// The `code` text of a status: "InvalidArg", "StringExpected", ...;
// "Unknown" for any number this table does not know.
std::string_view status_name(napi_status status);

// A failed result carrying `status` and `message`.
inline std::unexpected<AddonError> fail(napi_status status, std::string message = {}) {
  return std::unexpected(AddonError{status, std::move(message), {}});
}

// Every Node-API call goes through this: ok for napi_ok, otherwise the
// error carrying the call's status and `message`. The message is copied only
// on failure.
[[nodiscard]] inline Status check(napi_status status, std::string_view message = {}) {
  if (status == napi_ok) return {};
  return fail(status, std::string(message));
}

// Runs on the JavaScript thread. The value that represents `error` in
// JavaScript: the held value when it is an Error, otherwise a new plain
// Error with `message` and `code` (the status name).
Result<napi_value> to_js_value(napi_env env, AddonError error);

// Runs on the JavaScript thread. Throws `error` into the environment, except
// that a PendingException status throws nothing new and an exception left
// pending by a failed call is thrown again in its place.
void throw_error(napi_env env, AddonError error);

}  // namespace tamble::addon

// Returns the error of an expression yielding Status or Result<T> from the
// enclosing function.
#define TAMBLE_TRY(...)                                               \
  do {                                                                \
    if (auto tamble_try_result_ = (__VA_ARGS__); !tamble_try_result_) \
      return std::unexpected(std::move(tamble_try_result_).error());  \
  } while (0)
