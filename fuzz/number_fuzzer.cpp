// Typed numbers: whatever a user types into a number field, and the numbers of
// a race text line. Each reader gives C's value or refuses with its own message.
#include <bit>
#include <cerrno>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>

#include "moddata/files/errors.h"
#include "moddata/files/number_parse.h"
#include "moddata/files/number_scan.h"
#include "scratch_folder.h"

namespace {

// C's strtof on exactly `number`, in the "C" locale this process keeps.
float CFloat(std::string_view number) {
  const std::string copy(number);
  char* end = nullptr;
  const float value = std::strtof(copy.c_str(), &end);
  if (end != copy.c_str() + copy.size()) fuzzing::Fail("C reads the scanned real differently");
  return value;
}

std::int64_t CInteger(std::string_view number) {
  const std::string copy(number);
  char* end = nullptr;
  const long long value = std::strtoll(copy.c_str(), &end, 10);
  if (end != copy.c_str() + copy.size()) fuzzing::Fail("C reads the scanned integer differently");
  return value;
}

bool SameFloat(float a, float b) {
  return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}

// The integer scan takes exactly what C's strtol takes at the start of the text
// when that fits 32 bits, and nothing otherwise.
void CheckIntegerScan(std::string_view text) {
  const auto scanned = moddata::ScanInteger(text);
  const std::string copy(text);
  const bool signOrDigit =
      !copy.empty() && (copy[0] == '+' || copy[0] == '-' || (copy[0] >= '0' && copy[0] <= '9'));
  char* end = nullptr;
  errno = 0;
  const long long value = signOrDigit ? std::strtoll(copy.c_str(), &end, 10) : 0;
  const bool fits = signOrDigit && end != copy.c_str() && errno == 0 &&
                    value >= std::numeric_limits<std::int32_t>::min() &&
                    value <= std::numeric_limits<std::int32_t>::max();
  if (fits != scanned.has_value()) fuzzing::Fail("the integer scan takes what C does not");
  if (scanned && (scanned->value != value ||
                  scanned->length != static_cast<std::size_t>(end - copy.c_str()))) {
    fuzzing::Fail("the integer scan differs from C's");
  }
}

void CheckScans(std::string_view text) {
  CheckIntegerScan(text);
  if (const auto real = moddata::ScanReal(text)) {
    if (real->length == 0 || real->length > text.size()) fuzzing::Fail("real length");
    if (!SameFloat(CFloat(text.substr(0, real->length)), real->value)) fuzzing::Fail("real value");
  }
}

template <class Parse>
void ExpectValueOrMessage(Parse parse, std::string_view text, const std::string& refusal) {
  try {
    parse(text);
  } catch (const moddata::ModError& error) {
    // what() ends at a NUL the typed text may hold.
    const std::string expected = "'" + std::string(text) + "' " + refusal;
    if (std::strcmp(error.what(), expected.c_str()) != 0) fuzzing::Fail(error.what());
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  CheckScans(text);

  ExpectValueOrMessage(
      [](std::string_view typed) {
        const float value = moddata::ParseRealNumber(typed);
        if (!std::isfinite(value)) fuzzing::Fail("a typed real is not finite");
        const auto scanned = moddata::ScanReal(typed.substr(typed.find_first_not_of(" \t")));
        if (!scanned || !SameFloat(scanned->value, value))
          fuzzing::Fail("typed real differs from its scan");
      },
      text, "is not a valid floating point value");
  ExpectValueOrMessage(
      [](std::string_view typed) {
        const std::int32_t value = moddata::ParseCarId(typed);
        const std::string_view number = typed.substr(typed.find_first_not_of(" \t"));
        if (number.find_first_not_of("+-0123456789") != std::string_view::npos ||
            CInteger(number) != value) {
          fuzzing::Fail("typed car id differs from C's");
        }
      },
      text, "is not a valid integer value");
  return 0;
}
