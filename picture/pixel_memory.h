#pragma once

#include <cstddef>
#include <span>

namespace picture {

// Memory for a decoded picture straight from the kernel: zeroed pages that cost
// nothing until the decoder writes them, on 2 MiB huge pages where the system
// offers them, since first touching a large picture's worth of 4 KiB pages
// costs more than decoding it. Returned to the system when destroyed.
class PixelMemory {
 public:
  // Throws std::bad_alloc when the system has no room.
  explicit PixelMemory(std::size_t size);
  ~PixelMemory();
  PixelMemory(const PixelMemory&) = delete;
  PixelMemory& operator=(const PixelMemory&) = delete;

  std::span<std::byte> bytes() const { return {data_, size_}; }

 private:
  std::byte* data_ = nullptr;
  std::size_t size_;
  std::size_t mappedSize_;
};

}  // namespace picture
