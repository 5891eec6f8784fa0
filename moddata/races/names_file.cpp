/*
 * Reads, edits and writes the list of race names, one line per race. ParseNamesText and
 * NamesFileText convert between text and list, and ReadNamesFile and WriteNamesFile add the file
 * access, throwing ModError for a file that does not open. WriteNameLine joins them to change one
 * name: it reads the file, calls SetNameAt and writes the whole list back.
 */
#include "names_file.h"

#include <utility>

#include "moddata/files/block_file.h"
#include "moddata/files/errors.h"
#include "moddata/files/file_handle.h"
#include "moddata/files/number_text.h"
#include "race_set.h"

namespace moddata {

namespace {

std::string DefaultName(std::size_t index) {
  return "Race Name " + FormatDecimal(static_cast<int>(index) + 1);
}

}  // namespace

NamesList DefaultNamesList() {
  NamesList names;
  for (std::size_t index = 0; index < std::size_t{kRacesPerSet}; ++index)
    names.push_back(DefaultName(index));
  return names;
}

NamesList ParseNamesText(std::string_view text) {
  // Without a NUL, find returns npos and substr keeps the whole text.
  text = text.substr(0, text.find('\0'));
  NamesList names;
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\r' && text[i] != '\n') continue;
    names.emplace_back(text.substr(start, i - start));
    // Steps over the LF of a CR LF, which would otherwise add an empty name.
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    start = i + 1;
  }
  // A last line without a break still counts; after "a\r\n" start equals the size and nothing is
  // added.
  if (start < text.size()) names.emplace_back(text.substr(start));
  return names;
}

NamesList ReadNamesFile(const ModFolder& folder, std::string_view modPath) {
  const std::filesystem::path path = folder.Resolve(modPath);
  FileHandle file(path, OpenMode::ReadOnly, Sharing::Shared);
  if (!file.IsOpen()) {
    throw ModError("Cannot open file \"" + path.string() + "\". " + file.FailureReason());
  }
  return ParseNamesText(file.ReadAll());
}

std::string NamesFileText(const NamesList& names) {
  std::string text;
  for (const std::string& name : names) text += name + "\r\n";
  return text;
}

void WriteNamesFile(const ModFolder& folder, std::string_view modPath, const NamesList& names) {
  const std::string text = NamesFileText(names);

  const std::string path = folder.Resolve(modPath).string();
  const TextFileWrite written = ReplaceTextFile(folder, modPath, text, Sharing::Exclusive);
  switch (written.step) {
    case TextFileWrite::Step::NotOpened:
      throw ModError("Cannot create file \"" + path + "\". " + written.reason);
    case TextFileWrite::Step::NotWritten:
      throw ModError(WriteFailureText(path, written.reason));
    case TextFileWrite::Step::Done:
      break;
  }
}

NamesList WriteNameLine(const ModFolder& folder, std::string_view modPath, int index,
                        std::string name, const NamesList& whenUnread) {
  NamesList names;
  try {
    names = ReadNamesFile(folder, modPath);
  } catch (const ModError&) {
    names = whenUnread;
  }
  SetNameAt(names, index, std::move(name));
  WriteNamesFile(folder, modPath, names);
  return names;
}

std::optional<std::string> NameLine(const NamesList& names, int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= names.size()) return std::nullopt;
  return names[static_cast<std::size_t>(index)];
}

// The reference points into the list, so it must not be used after the list changes or goes away.
const std::string& NameAt(const NamesList& names, int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= names.size()) {
    throw ModError("List index out of bounds (" + FormatDecimal(index) + ")");
  }
  return names[static_cast<std::size_t>(index)];
}

void SetNameAt(NamesList& names, int index, std::string name) {
  // Comes before the cast, which would turn a negative index into a huge size for the loop to fill
  // up to.
  CheckRaceIndex(index);
  const auto k = static_cast<std::size_t>(index);
  while (names.size() <= k) names.push_back(DefaultName(names.size()));
  // With two names and index 4, the loop has added "Race Name 3" to "Race Name 5", and the last of
  // these is replaced.
  names[k] = std::move(name);
}

}  // namespace moddata
