#include "engine/pass/gzip_head_start.h"

#include "engine/tree/sibling_record.h"

#include <utility>

namespace tamble {

void GzipHeadStart::put(const std::string& path, std::string digest, std::size_t size, Bytes stream,
                        MemoryAdmission& memory) {
  // Never waits: a stream that does not fit now is not worth the room.
  auto grant = memory.admit(stream.size(), [] { return MemoryAdmission::Wake([] {}); });
  if (!grant) return;
  Entry entry{std::move(*grant), std::move(digest), size, std::move(stream)};
  std::unique_lock lock(mutex_);
  // Too late: the gzip pass encodes (or encoded) it itself. Freed outside
  // the lock, as its grant wakes whoever waits for room.
  if (closed_ || looked_for_.contains(path)) {
    lock.unlock();
    return;
  }
  entries_.insert_or_assign(path, std::move(entry));
  ++put_;
}

std::optional<Bytes> GzipHeadStart::take(const std::string& path, const Bytes& content) {
  Entry entry;
  {
    std::lock_guard lock(mutex_);
    const auto found = entries_.find(path);
    if (found == entries_.end()) {
      looked_for_.insert(path);
      return std::nullopt;
    }
    entry = std::move(found->second);
    entries_.erase(found);
  }
  // Hashed outside the lock: the size first, which tells most changes.
  if (entry.size != content.size() || entry.digest != content_digest(content)) return std::nullopt;
  std::lock_guard lock(mutex_);
  ++taken_;
  return std::move(entry.stream);
}

void GzipHeadStart::close() {
  std::unordered_map<std::string, Entry> left;
  {
    std::lock_guard lock(mutex_);
    closed_ = true;
    left.swap(entries_);
    looked_for_.clear();
  }
}

std::size_t GzipHeadStart::put_count() const {
  std::lock_guard lock(mutex_);
  return put_;
}

std::size_t GzipHeadStart::taken_count() const {
  std::lock_guard lock(mutex_);
  return taken_;
}

}  // namespace tamble
