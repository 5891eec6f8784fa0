#include "pixel_memory.h"

#include <sys/mman.h>

#include <cstdint>
#include <new>

namespace picture {
namespace {

constexpr std::size_t kHugePage = std::size_t{2} << 20;

std::size_t RoundUpToHugePages(std::size_t size) {
  return (size + kHugePage - 1) / kHugePage * kHugePage;
}

}  // namespace

// The mapping starts on a huge-page boundary, where the kernel can back it with
// huge pages from the first byte: one huge page more is mapped and the parts
// before and after the aligned region are given back at once.
PixelMemory::PixelMemory(std::size_t size) : size_(size), mappedSize_(RoundUpToHugePages(size)) {
  const std::size_t reserved = mappedSize_ + kHugePage;
  void* mapped =
      mmap(nullptr, reserved, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapped == MAP_FAILED) throw std::bad_alloc();
  auto* start = static_cast<std::byte*>(mapped);
  const std::size_t head =
      (kHugePage - reinterpret_cast<std::uintptr_t>(start) % kHugePage) % kHugePage;
  data_ = start + head;
  if (head > 0) munmap(start, head);
  munmap(data_ + mappedSize_, reserved - head - mappedSize_);
  // Only a hint: where huge pages are off, plain pages serve the same.
  madvise(data_, mappedSize_, MADV_HUGEPAGE);
}

PixelMemory::~PixelMemory() {
  munmap(data_, mappedSize_);
}

}  // namespace picture
