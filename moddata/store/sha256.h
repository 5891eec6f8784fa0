#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace moddata {

// SHA-256 (FIPS 180-4) of bytes fed in pieces: a snapshot's manifest names each
// kept file's digest, so a damaged copy is never put back.
class Sha256 {
 public:
  Sha256();
  void Add(std::span<const std::byte> bytes);
  // The digest of the bytes fed so far, as 64 lower-case hexadecimal digits.
  // Pads a copy of the state, so it may be asked again and feeding may go on.
  std::string HexDigest() const;

 private:
  void Compress(const std::byte* block);

  std::array<std::uint32_t, 8> state_;
  std::array<std::byte, 64> pending_{};
  std::size_t pendingSize_ = 0;
  std::uint64_t totalBytes_ = 0;
};

// The digest of a whole text of bytes.
std::string Sha256Of(std::string_view bytes);

}  // namespace moddata
