#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

namespace cli {

// A report as indented JSON, ending in a line break.
void PrintJson(std::ostream& out, const QJsonObject& report);
void PrintJson(std::ostream& out, const QJsonArray& report);

// A file of the user's (not of the mod) that a command is going to write,
// looked at before a byte is written, so a command writing several can refuse
// them all at once. A regular file, or a name that holds nothing yet, is
// replaced whole: written beside it, flushed and renamed over it, so a failure
// leaves the former file as it was, and the new one takes the former one's
// permissions. A named pipe or a device is opened now and written into, never
// replaced. A link, or a chain of them, is followed to the name it ends on and
// stays a link; one that leads nowhere has that name created.
class UserFile {
 public:
  // Throws CommandFailure naming the file and why it cannot be written: a
  // folder, a socket, a pipe no program reads from, a device that does not
  // open, a folder that takes no new file.
  explicit UserFile(std::filesystem::path file);
  ~UserFile();
  UserFile(UserFile&& other) noexcept;
  UserFile(const UserFile&) = delete;
  UserFile& operator=(const UserFile&) = delete;
  UserFile& operator=(UserFile&&) = delete;

  // Writes `bytes` as the whole file; once. Throws CommandFailure naming the
  // file and why.
  void Write(std::string_view bytes);

 private:
  std::filesystem::path named_;   // as the user gave it, for the messages
  std::filesystem::path target_;  // the file replaced, after the links
  // For a file replaced: its permissions, and which file it was, to tell
  // whether the rename happened when a step after it fails.
  struct Former {
    unsigned mode;
    unsigned long long device;
    unsigned long long inode;
  };
  std::optional<Former> former_;
  int fd_ = -1;  // a pipe or device, open for writing
  bool written_ = false;
};

// UserFile(file).Write(bytes).
void WriteUserFile(const std::filesystem::path& file, std::string_view bytes);
// Creates a folder of the user's and those above it; throws CommandFailure when
// it cannot.
void MakeUserFolder(const std::filesystem::path& folder);
// Reads a file of the user's whole. Throws CommandFailure, before reading a
// byte, for what is no regular file (a named pipe or a device would block or
// never end) or is larger than `largestMiB`, and for a file that reads longer
// than that all the same, once one byte more than it has been read.
std::string ReadUserFile(const std::filesystem::path& file, std::size_t largestMiB);

}  // namespace cli
