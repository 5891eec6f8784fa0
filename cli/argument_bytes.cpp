#include "argument_bytes.h"

#include <QByteArrayView>
#include <QStringDecoder>
#include <QStringView>

namespace cli {
namespace {

// A byte b that is not UTF-8 stands as U+DC00 + b; such bytes are all 0x80 or above.
constexpr char16_t kEscapeBase = 0xDC00;

// The length of the well-formed UTF-8 sequence `rest` starts with, or 0. Overlong
// forms, encoded surrogates and code points beyond U+10FFFF are not well formed:
// fromUtf8 would not give their bytes back.
std::size_t WellFormedLength(std::string_view rest) {
  const auto byte = [rest](std::size_t i) -> unsigned {
    return i < rest.size() ? static_cast<unsigned char>(rest[i]) : 0u;
  };
  const unsigned lead = byte(0);
  if (lead < 0x80) return 1;
  std::size_t length = 0;
  unsigned low = 0x80, high = 0xBF;  // the second byte's range
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  if (byte(1) < low || byte(1) > high) return 0;
  for (std::size_t i = 2; i < length; ++i) {
    if (byte(i) < 0x80 || byte(i) > 0xBF) return 0;
  }
  return length;
}

}  // namespace

QString ArgumentFromBytes(std::string_view bytes) {
  QString text;
  std::size_t run = 0;  // where the well-formed text not yet decoded begins
  std::size_t at = 0;
  // Each run whole on its own; a byte order mark it starts with is part of the
  // name, not a mark to drop.
  QStringDecoder utf8(QStringDecoder::Utf8,
                      QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
  const auto decodeRun = [&] {
    text += utf8.decode(QByteArrayView(bytes.data() + run, static_cast<qsizetype>(at - run)));
  };
  while (at < bytes.size()) {
    if (const std::size_t length = WellFormedLength(bytes.substr(at))) {
      at += length;
      continue;
    }
    decodeRun();
    text += QChar(static_cast<char16_t>(kEscapeBase + static_cast<unsigned char>(bytes[at])));
    run = ++at;
  }
  decodeRun();
  return text;
}

std::string ArgumentBytes(const QString& argument) {
  std::string bytes;
  qsizetype run = 0;
  const auto encodeRun = [&](qsizetype end) {
    bytes += QStringView(argument).sliced(run, end - run).toUtf8().toStdString();
  };
  for (qsizetype i = 0; i < argument.size(); ++i) {
    const char16_t unit = argument[i].unicode();
    // A character beyond U+FFFF: its low half is no escaped byte.
    if (QChar::isHighSurrogate(unit) && i + 1 < argument.size() &&
        argument[i + 1].isLowSurrogate()) {
      ++i;
      continue;
    }
    if (unit >= kEscapeBase + 0x80 && unit <= kEscapeBase + 0xFF) {
      encodeRun(i);
      bytes += static_cast<char>(unit - kEscapeBase);
      run = i + 1;
    }
  }
  encodeRun(argument.size());
  return bytes;
}

std::filesystem::path PathArgument(const QString& argument) {
  return ArgumentBytes(argument);
}

}  // namespace cli
