#include "output.h"

#include <QJsonDocument>
#include <QSaveFile>
#include <cerrno>
#include <cstdio>
#include <memory>

#include "command.h"
#include "moddata/system_reason.h"

namespace cli {
namespace {

void PrintDocument(std::ostream& out, const QJsonDocument& document) {
  out << document.toJson(QJsonDocument::Indented).toStdString();
}

}  // namespace

void PrintJson(std::ostream& out, const QJsonObject& report) {
  PrintDocument(out, QJsonDocument(report));
}

void PrintJson(std::ostream& out, const QJsonArray& report) {
  PrintDocument(out, QJsonDocument(report));
}

void WriteUserFile(const std::filesystem::path& file, std::string_view bytes) {
  QSaveFile out(QString::fromStdString(file.string()));
  const bool written = out.open(QIODevice::WriteOnly) &&
                       out.write(bytes.data(), static_cast<qint64>(bytes.size())) ==
                           static_cast<qint64>(bytes.size()) &&
                       out.commit();
  if (!written) {
    throw CommandFailure("cannot write " + file.string() + ": " + out.errorString().toStdString());
  }
}

std::string ReadUserFile(const std::filesystem::path& file) {
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> in(std::fopen(file.c_str(), "rb"), &std::fclose);
  if (!in)
    throw CommandFailure("cannot read " + file.string() + ": " + moddata::SystemReason(errno));
  std::string bytes;
  char chunk[65536];
  while (const std::size_t n = std::fread(chunk, 1, sizeof chunk, in.get())) bytes.append(chunk, n);
  // A folder opens but does not read.
  if (std::ferror(in.get())) {
    throw CommandFailure("cannot read " + file.string() + ": " + moddata::SystemReason(errno));
  }
  return bytes;
}

}  // namespace cli
