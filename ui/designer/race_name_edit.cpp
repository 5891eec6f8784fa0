#include "race_name_edit.h"

#include <QValidator>
#include <algorithm>

namespace ui {
namespace {

// `after` is `before` with one part replaced by inserted text (possibly none),
// the cursor at the end of the insertion. Returns `after` with the insertion cut
// so that it takes no more room than `limit` leaves beside the rest of `before`,
// and moves the cursor with it. An edit of another shape is refused: `before`.
QString CutInsertion(const QString& before, const QString& after, int& cursor, int limit) {
  const qsizetype suffix = after.size() - cursor;
  if (cursor < 0 || suffix < 0 || suffix > before.size() || !before.endsWith(after.last(suffix))) {
    cursor = static_cast<int>(std::min<qsizetype>(cursor, before.size()));
    return before;
  }
  const qsizetype prefixBound = std::min<qsizetype>(cursor, before.size() - suffix);
  qsizetype prefix = 0;
  while (prefix < prefixBound && before[prefix] == after[prefix]) ++prefix;
  const qsizetype room = std::max<qsizetype>(0, limit - (prefix + suffix));
  if (cursor - prefix <= room) return after;
  cursor = static_cast<int>(prefix + room);
  return after.left(cursor) + after.last(suffix);
}

}  // namespace

// Every change of the text passes here, whether typed, pasted, dropped or
// undone, so the limit holds for all of them.
class RaceNameEdit::TypingLimit : public QValidator {
 public:
  explicit TypingLimit(RaceNameEdit& edit) : QValidator(&edit), edit_(edit) {}

  State validate(QString& input, int& pos) const override {
    if (!edit_.showingStored_ && input.size() > kTypingLimit) {
      input = CutInsertion(edit_.before_, input, pos, kTypingLimit);
    }
    return Acceptable;
  }

 private:
  const RaceNameEdit& edit_;
};

RaceNameEdit::RaceNameEdit(const QString& text, QWidget* parent)
    : QLineEdit(text, parent), before_(text) {
  setValidator(new TypingLimit(*this));
  connect(this, &QLineEdit::textChanged, this, [this](const QString& now) { before_ = now; });
}

void RaceNameEdit::ShowName(const QString& name) {
  showingStored_ = true;
  setText(name);
  showingStored_ = false;
}

}  // namespace ui
