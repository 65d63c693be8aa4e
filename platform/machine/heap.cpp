/*
 * Keeps two maps keyed by linear start address, one of free ranges and one of blocks in use, and
 * moves ranges between them. Allocation carves a block off the front of the lowest free range that
 * is large enough. Release checks the block against the used map, then joins it with its free
 * neighbours. Both round sizes the same way, so a caller gives back the size it asked for.
 */
#include "platform/machine/heap.hpp"

#include <iterator>
#include <stdexcept>

namespace cascata::machine {

Heap::Heap(std::uint32_t startLinear, std::uint32_t endLinear) : startLinear_(startLinear) {
  if (startLinear % kGranuleBytes != 0 || startLinear >= endLinear || endLinear > kEnd)
    throw std::invalid_argument("heap bounds");
  free_.emplace(startLinear, endLinear - startLinear);
}

std::uint32_t Heap::rounded(std::uint32_t sizeBytes) {
  if (sizeBytes == 0) return kGranuleBytes;
  return (sizeBytes + kGranuleBytes - 1) / kGranuleBytes * kGranuleBytes;
}

std::optional<FarPointer> Heap::allocate(std::uint32_t sizeBytes) {
  // Checked before rounding: adding 7 to a size near 2^32 would wrap round to a small one.
  if (sizeBytes > kEnd) return std::nullopt;
  std::uint32_t size = rounded(sizeBytes);
  for (auto it = free_.begin(); it != free_.end(); ++it) {
    if (it->second < size) continue;
    std::uint32_t start = it->first;
    std::uint32_t left = it->second - size;
    free_.erase(it);
    if (left > 0) free_.emplace(start + size, left);
    used_.emplace(start, size);
    return FarPointer::normalised(start);
  }
  return std::nullopt;
}

bool Heap::release(FarPointer block, std::uint32_t sizeBytes) {
  auto used = used_.find(block.linear());
  if (used == used_.end() || used->second != rounded(sizeBytes)) return false;
  std::uint32_t start = used->first;
  std::uint32_t size = used->second;
  used_.erase(used);
  // The first free range above the block; the entry before it, if there is one, is the nearest
  // below.
  auto next = free_.lower_bound(start);
  if (next != free_.end() && start + size == next->first) {
    size += next->second;
    next = free_.erase(next);
  }
  if (next != free_.begin()) {
    auto previous = std::prev(next);
    if (previous->first + previous->second == start) {
      previous->second += size;
      return true;
    }
  }
  free_.emplace(start, size);
  return true;
}

std::uint32_t Heap::freeBytes() const {
  std::uint32_t total = 0;
  for (const auto& [start, size] : free_) total += size;
  return total;
}

}  // namespace cascata::machine
