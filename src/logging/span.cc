// Span creation and the per-thread stack of entered spans. Each thread has
// its own stack, so passes of concurrent runs never see each other's spans.
#include "logging/span.h"

#include "logging/subscriber.h"

#include <algorithm>
#include <vector>

namespace tamble::logging {
namespace {

thread_local std::vector<const SpanData*> t_entered;

}  // namespace

std::span<const SpanData* const> current_spans() { return t_entered; }

Span Span::open(LogLevel level, std::string_view name, std::string_view target, std::initializer_list<Field> fields) {
  Subscriber* subscriber = installed_subscriber();
  if (subscriber == nullptr || !subscriber->span_enabled(level, target)) return {};
  return Span(subscriber->new_span(level, name, target, {fields.begin(), fields.size()}));
}

Span::Entered Span::enter() const {
  if (data_) t_entered.push_back(data_.get());
  return Entered(data_.get());
}

Span::Entered::~Entered() {
  if (data_ == nullptr) return;
  // Guards are scoped, so this is normally the last entry; searching from
  // the back keeps the stack right even if two guards end out of order.
  auto it = std::find(t_entered.rbegin(), t_entered.rend(), data_);
  if (it != t_entered.rend()) t_entered.erase(std::next(it).base());
}

}  // namespace tamble::logging
