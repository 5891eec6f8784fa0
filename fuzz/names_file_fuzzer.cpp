// The names file as the game folder or a user may leave it: any bytes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "moddata/files/errors.h"
#include "moddata/races/names_file.h"
#include "moddata/races/race_set.h"
#include "scratch_folder.h"

namespace {

// The text up to its first NUL with every line ended by one LF: how the lines
// of a names file read, whatever their breaks.
std::string OneLineFeedPerLine(std::string_view text) {
  text = text.substr(0, text.find('\0'));
  std::string lines;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    lines += text[i] == '\r' ? '\n' : text[i];
  }
  if (!lines.empty() && lines.back() != '\n') lines += '\n';
  return lines;
}

void ExpectOutOfBounds(const moddata::NamesList& names, int index) {
  try {
    moddata::NameAt(names, index);
  } catch (const moddata::ModError&) {
    return;
  }
  fuzzing::Fail("NameAt took an index outside the list");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const fuzzing::ScratchFolder& scratch = fuzzing::ScratchFolder::Get();
  const std::string_view path = moddata::NamesFilePath(moddata::RaceSet::North);

  const moddata::NamesList parsed = moddata::ParseNamesText(text);
  std::string joined;
  std::string written;
  for (const std::string& name : parsed) {
    if (name.find_first_of(std::string_view("\r\n\0", 3)) != std::string::npos) {
      fuzzing::Fail("a name holds a line break or a NUL");
    }
    joined += name + "\n";
    written += name + "\r\n";
  }
  if (joined != OneLineFeedPerLine(text)) fuzzing::Fail("the names are not the lines of the text");

  scratch.Write(path, text);
  if (moddata::ReadNamesFile(scratch.folder(), path) != parsed) {
    fuzzing::Fail("the file reads differently from its text");
  }

  // What the panel writes back reads as the same list, byte for byte.
  moddata::WriteNamesFile(scratch.folder(), path, parsed);
  if (scratch.Read(path) != written) fuzzing::Fail("the written file is not the list");
  if (moddata::ReadNamesFile(scratch.folder(), path) != parsed) {
    fuzzing::Fail("a written list reads back differently");
  }

  const int count = static_cast<int>(parsed.size());
  if (count > 0 && moddata::NameAt(parsed, count - 1) != parsed.back()) {
    fuzzing::Fail("NameAt gave another entry");
  }
  ExpectOutOfBounds(parsed, -1);
  ExpectOutOfBounds(parsed, count);
  return 0;
}
