#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "moddata/files/mod_folder.h"

namespace moddata {

// The race names of a set, one entry per race index, as the 8-bit bytes of the
// names file (Windows-1252); decoded for display only at the window.
using NamesList = std::vector<std::string>;

// "Race Name 1" .. "Race Name 50": the list before a names file is read.
NamesList DefaultNamesList();

// Lines end at CR LF, LF or CR; a break after the last line adds no entry;
// a NUL byte ends the text; empty lines are entries.
NamesList ParseNamesText(std::string_view text);

// Reads a names file opened read-only (others may read it meanwhile). Throws
// ModError "Cannot open file "<full path>". <reason>" when it cannot be opened.
NamesList ReadNamesFile(const ModFolder& folder, std::string_view modPath);

// The text of a names file: every entry followed by CR LF.
std::string NamesFileText(const NamesList& names);

// Replaces the names file with every entry followed by CR LF, opened exclusively.
// Throws ModError "Cannot create file "<full path>". <reason>" when it cannot be
// opened, and the write failure text when writing fails.
void WriteNamesFile(const ModFolder& folder, std::string_view modPath, const NamesList& names);

// Entry k of the names file as it is now becomes `name`, read again just
// before the write, so the names that `vantorra` or another panel wrote for
// the other races since stay. A names file that cannot be read (not there,
// held) starts from `whenUnread`, and its write reports why. Returns the list
// written; throws as WriteNamesFile does.
NamesList WriteNameLine(const ModFolder& folder, std::string_view modPath, int index,
                        std::string name, const NamesList& whenUnread);

// Entry k, or none when the list is shorter.
std::optional<std::string> NameLine(const NamesList& names, int index);

// Entry k; throws ModError "List index out of bounds (k)" when there is none.
const std::string& NameAt(const NamesList& names, int index);

// Entry k becomes `name`. A list too short for entry k first gets the default
// names of the entries before it ("Race Name 4" for entry 3).
void SetNameAt(NamesList& names, int index, std::string name);

}  // namespace moddata
