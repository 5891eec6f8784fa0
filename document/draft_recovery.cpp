/*
 * Turns unsaved race drafts into one JSON object with a "drafts" array, and back. Writing sends
 * each draft through ToJson; reading sends each array entry through FromJson, which checks every
 * value before it is used and refuses the whole entry at the first wrong one. The two must agree
 * on keys, array order and lengths, since a mismatch makes good drafts vanish on reading. Nothing
 * is remembered between calls, so the writer and the reader meet only in the file.
 */
#include "draft_recovery.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <optional>

#include "moddata/races/race_set.h"
#include "moddata/store/panel_data.h"

namespace document {
namespace {

// Far more than any draft; a bigger file is no file of ours.
constexpr qint64 kLargestFile = 4 * 1024 * 1024;

// These words are part of the file format. FromJson accepts just these two and spells "north" out
// once more itself, so a new word has to go in both places.
QString SetName(moddata::RaceSet set) {
  return set == moddata::RaceSet::North ? QStringLiteral("north") : QStringLiteral("south");
}

QJsonArray Texts(std::initializer_list<const std::string*> texts) {
  QJsonArray array;
  for (const std::string* text : texts) array.append(QString::fromStdString(*text));
  return array;
}

QJsonObject ToJson(const RecoveredDraft& recovered) {
  const moddata::RacePageContent& page = recovered.draft.page;
  QJsonArray thresholds;
  for (const moddata::ThresholdTime& time : page.thresholds) {
    thresholds.append(QJsonArray{time.minutes, time.seconds});
  }
  QJsonArray checkpoints;
  for (const moddata::CheckpointCells& cells : page.checkpoints) {
    checkpoints.append(Texts({&cells.x, &cells.y, &cells.z, &cells.carId}));
  }
  // The race is counted from 1 in the file: raceIndex 6 is written as 7, and FromJson takes the 1
  // off again.
  return {{QStringLiteral("set"), SetName(recovered.set)},
          {QStringLiteral("race"), recovered.raceIndex + 1},
          {QStringLiteral("name"), recovered.draft.name},
          {QStringLiteral("thresholds"), thresholds},
          {QStringLiteral("start"), Texts({&page.start[0], &page.start[1], &page.start[2]})},
          {QStringLiteral("checkpoints"), checkpoints}};
}

// `count` strings into `texts`; false when the array is not that.
bool ReadTexts(const QJsonValue& value, std::initializer_list<std::string*> texts) {
  const QJsonArray array = value.toArray();
  if (!value.isArray() || array.size() != static_cast<qsizetype>(texts.size())) return false;
  qsizetype i = 0;
  for (std::string* text : texts) {
    // Texts before a wrong element are already overwritten when this returns false, so the caller
    // has to discard its target, as FromJson does.
    if (!array[i].isString()) return false;
    *text = array[i++].toString().toStdString();
  }
  return true;
}

std::optional<RecoveredDraft> FromJson(const QJsonObject& object) {
  RecoveredDraft recovered;
  const QString set = object.value(QStringLiteral("set")).toString();
  if (set != SetName(moddata::RaceSet::North) && set != SetName(moddata::RaceSet::South)) {
    return std::nullopt;
  }
  recovered.set =
      set == QStringLiteral("north") ? moddata::RaceSet::North : moddata::RaceSet::South;
  // A missing value, a text or a fraction such as 2.5 becomes 0, which the range check then
  // refuses.
  const int race = object.value(QStringLiteral("race")).toInt(0);
  if (race < 1 || race > moddata::kRacesPerSet) return std::nullopt;
  recovered.raceIndex = race - 1;
  const QJsonValue name = object.value(QStringLiteral("name"));
  // toString alone would turn a missing name or a number into an empty name and let the entry
  // through.
  if (!name.isString()) return std::nullopt;
  recovered.draft.name = name.toString();
  moddata::RacePageContent& page = recovered.draft.page;
  const QJsonArray thresholds = object.value(QStringLiteral("thresholds")).toArray();
  if (thresholds.size() != static_cast<qsizetype>(page.thresholds.size())) return std::nullopt;
  for (std::size_t medal = 0; medal < page.thresholds.size(); ++medal) {
    const QJsonArray time = thresholds[static_cast<qsizetype>(medal)].toArray();
    // -1 marks an unusable time because 0 is a valid one: [1, 5] passes, while [1] and ["1", 5]
    // fail the range check.
    const int minutes = time.size() == 2 ? time[0].toInt(-1) : -1;
    const int seconds = time.size() == 2 ? time[1].toInt(-1) : -1;
    if (minutes < 0 || minutes > moddata::kMaxThresholdMinutes || seconds < 0 ||
        seconds > moddata::kMaxThresholdSeconds) {
      return std::nullopt;
    }
    page.thresholds[medal] = {minutes, seconds};
  }
  if (!ReadTexts(object.value(QStringLiteral("start")),
                 {&page.start[0], &page.start[1], &page.start[2]})) {
    return std::nullopt;
  }
  const QJsonArray checkpoints = object.value(QStringLiteral("checkpoints")).toArray();
  // The loop indexes this array by row, so its length is settled first; a missing key gives an
  // empty array and is refused here.
  if (checkpoints.size() != moddata::kCheckpointsPerRace) return std::nullopt;
  for (std::size_t row = 0; row < page.checkpoints.size(); ++row) {
    moddata::CheckpointCells& cells = page.checkpoints[row];
    if (!ReadTexts(checkpoints[static_cast<qsizetype>(row)],
                   {&cells.x, &cells.y, &cells.z, &cells.carId})) {
      return std::nullopt;
    }
  }
  return recovered;
}

QString NameOf(const std::filesystem::path& file) {
  return QFile::decodeName(QByteArray::fromStdString(file.string()));
}

}  // namespace

std::filesystem::path RecoveryFileOf(const std::filesystem::path& gameFolder) {
  std::filesystem::path file =
      moddata::PanelDataPath("recovery", moddata::CanonicalFolder(gameFolder));
  // Appends to the last path component; /= would start a new one, and replace_extension would cut
  // a name at its last dot.
  file += ".json";
  return file;
}

bool WriteRecovery(const std::filesystem::path& file, const std::vector<RecoveredDraft>& drafts) {
  QJsonArray entries;
  for (const RecoveredDraft& recovered : drafts) entries.append(ToJson(recovered));
  // Keeps a failure from throwing; if the folder is still missing, the open below fails and the
  // result is false.
  std::error_code ec;
  std::filesystem::create_directories(file.parent_path(), ec);
  QSaveFile saved(NameOf(file));
  if (!saved.open(QIODevice::WriteOnly)) return false;
  saved.write(QJsonDocument(QJsonObject{{QStringLiteral("drafts"), entries}}).toJson());
  // A failed write needs no check of its own, as QSaveFile remembers it and commit then returns
  // false, leaving the old file in place.
  return saved.commit();
}

std::vector<RecoveredDraft> ReadRecovery(const std::filesystem::path& file) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) return {};  // never a FIFO's endless wait
  QFile read(NameOf(file));
  // The size is checked before readAll, so an oversized file is not loaded into memory.
  if (!read.open(QIODevice::ReadOnly) || read.size() > kLargestFile) return {};
  // Damaged JSON gives a null document, whose object is empty, so the loop below has no entries
  // and the result is empty.
  const QJsonDocument json = QJsonDocument::fromJson(read.readAll());
  std::vector<RecoveredDraft> drafts;
  for (const QJsonValue& entry : json.object().value(QStringLiteral("drafts")).toArray()) {
    // An entry that is no object becomes an empty one, which FromJson refuses; the entries around
    // it are still kept.
    if (const std::optional<RecoveredDraft> recovered = FromJson(entry.toObject())) {
      drafts.push_back(*recovered);
    }
  }
  return drafts;
}

}  // namespace document
