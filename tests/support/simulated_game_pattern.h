#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "moddata/files/little_endian.h"

// What the simulated game writes. Every block comes whole from one generation
// number, so a record the panel shows that mixes two writes gives itself away.
namespace testing_support::simulated_game {

// The generation restarts after this many writes, so that no shown number
// overflows: a word is below 2^29 and Total Raced adds four of them.
inline constexpr std::uint32_t kGenerationPeriod = 1u << 21;

enum class BlockKind { Mission, Packages, Stats };

struct GameFile {
  std::string_view modPath;
  BlockKind kind;
};

// The files the game keeps rewriting and the panel must only read. The panel
// writes statistics file 1 of a set only for a Reset Stats or a Save of races
// 6 to 10, which the test never does.
inline constexpr std::array<GameFile, 7> kGameFiles = {{
    {"VTOR\\VTRSAVE.SAV", BlockKind::Mission},
    {"VTOR\\DGF_NW.SAV", BlockKind::Packages},
    {"VTOR\\DGF_NE.SAV", BlockKind::Packages},
    {"VTOR\\DGF_SW.SAV", BlockKind::Packages},
    {"VTOR\\DGF_SE.SAV", BlockKind::Packages},
    {"VTRACE\\N_1.STA", BlockKind::Stats},
    {"VTRACE\\S_1.STA", BlockKind::Stats},
}};

inline constexpr std::size_t BlockSize(BlockKind kind) {
  switch (kind) {
    case BlockKind::Mission:
      return 124;
    case BlockKind::Packages:
      return 200;
    case BlockKind::Stats:
      return 600;
  }
  return 0;
}

// The word at `wordIndex` of a generation's mission or statistics block: the
// shown value tells both the generation and the word it was meant for.
inline constexpr std::int32_t PatternWord(std::uint32_t generation, std::size_t wordIndex) {
  return static_cast<std::int32_t>((generation % kGenerationPeriod) * 256 + wordIndex);
}

// The generation a shown value came from, when it is word `wordIndex` of one.
inline constexpr std::optional<std::uint32_t> GenerationOf(std::int32_t value,
                                                           std::size_t wordIndex) {
  const std::int64_t rest = std::int64_t{value} - static_cast<std::int64_t>(wordIndex);
  if (rest < 0 || rest % 256 != 0 || rest / 256 >= kGenerationPeriod) return std::nullopt;
  return static_cast<std::uint32_t>(rest / 256);
}

// The mission page shows the status word (word 0) and the packages word
// (word 8); the status is "Active" exactly in the odd generations.
inline constexpr std::size_t kPackagesWord = 8;
inline constexpr bool IsActiveGeneration(std::uint32_t generation) {
  return generation % 2 == 1;
}

// Package pages show only whether a counter is above 0 and above 1: every
// counter of a generation is generation mod 3, so neighbouring generations
// differ in some tick of every package.
inline constexpr std::int32_t PackageCounter(std::uint32_t generation) {
  return static_cast<std::int32_t>(generation % 3);
}

inline std::vector<std::byte> BlockOf(BlockKind kind, std::uint32_t generation) {
  std::vector<std::byte> block(BlockSize(kind));
  for (std::size_t word = 0; word < block.size() / 4; ++word) {
    std::int32_t value = PatternWord(generation, word);
    if (kind == BlockKind::Packages) value = PackageCounter(generation);
    if (kind == BlockKind::Mission && word == 0) value = IsActiveGeneration(generation) ? 2 : 0;
    moddata::StoreI32(block, 4 * word, value);
  }
  return block;
}

}  // namespace testing_support::simulated_game
