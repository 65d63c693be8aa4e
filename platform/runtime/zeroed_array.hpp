#pragma once
#include <cstddef>
#include <cstdlib>
#include <memory>
#include <new>
#include <type_traits>

namespace cascata::rt {

// A fixed number of elements that start as zero bytes, taken with calloc: a large block comes
// as fresh pages that the system gives already zeroed when first touched, so the pages a run
// never reads or writes cost nothing, where a vector would write every byte before the first use.
template <typename T>
class ZeroedArray {
  static_assert(std::is_trivially_default_constructible_v<T> && std::is_trivially_destructible_v<T>,
                "zero bytes must be a whole element");

 public:
  explicit ZeroedArray(std::size_t count) : elements_(static_cast<T*>(std::calloc(count, sizeof(T)))), count_(count) {
    if (!elements_ && count != 0) throw std::bad_alloc();
  }

  std::size_t size() const { return count_; }
  T* data() { return elements_.get(); }
  const T* data() const { return elements_.get(); }
  T& operator[](std::size_t index) { return elements_.get()[index]; }
  const T& operator[](std::size_t index) const { return elements_.get()[index]; }

 private:
  struct Free {
    void operator()(T* elements) const { std::free(elements); }
  };
  std::unique_ptr<T, Free> elements_;
  std::size_t count_;
};

}  // namespace cascata::rt
