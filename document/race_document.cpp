#include "race_document.h"

#include <utility>

#include "moddata/files/windows1252.h"

namespace document {
namespace {

// Many more steps than a session of race design takes, at a few KiB each.
constexpr int kStepsKept = 500;
// QUndoCommand::id of a typing step still open to the next keystroke.
constexpr int kOpenTypingId = 1;

}  // namespace

class RaceDocument::Step : public QUndoCommand {
 public:
  Step(RaceDocument& document, const QString& what, RaceDraft before, RaceDraft after,
       std::optional<TypedField> typing)
      : QUndoCommand(what),
        document_(document),
        before_(std::move(before)),
        after_(std::move(after)),
        typing_(std::move(typing)) {}

  void undo() override { document_.Show(before_); }
  void redo() override { document_.Show(after_); }
  int id() const override { return typing_ ? kOpenTypingId : -1; }
  bool mergeWith(const QUndoCommand* other) override {
    const auto* next = static_cast<const Step*>(other);
    if (next->typing_ != typing_) return false;
    after_ = next->after_;
    // Typed back to what it was: no step at all.
    setObsolete(after_ == before_);
    return true;
  }
  // The field was left: later typing starts a step of its own.
  void Close() { typing_.reset(); }

 private:
  RaceDocument& document_;
  RaceDraft before_;
  RaceDraft after_;
  std::optional<TypedField> typing_;
};

RaceDraft DraftOf(const moddata::StoredRace& stored, const QString& nameWithoutLine) {
  return {stored.page, stored.name
                           ? QString::fromStdString(moddata::Windows1252ToUtf8(*stored.name))
                           : nameWithoutLine};
}

RaceDocument::RaceDocument(moddata::RaceSet set, int raceIndex, moddata::StoredRace stored,
                           const QString& nameWithoutLine, QObject* parent)
    : QObject(parent),
      set_(set),
      raceIndex_(raceIndex),
      stored_(std::move(stored)),
      draft_(DraftOf(stored_, nameWithoutLine)),
      savedDraft_(draft_) {
  history_.setUndoLimit(kStepsKept);
}

QString RaceTitle(moddata::RaceSet set, int raceIndex) {
  return QStringLiteral("%1 race %2")
      .arg(set == moddata::RaceSet::North ? QStringLiteral("North") : QStringLiteral("South"))
      .arg(raceIndex + 1);
}

QString RaceDocument::Title() const {
  return RaceTitle(set_, raceIndex_);
}

void RaceDocument::Apply(const QString& what, const moddata::RacePageContent& page) {
  RaceDraft after = draft_;
  after.page = page;
  Apply(what, after);
}

void RaceDocument::Apply(const QString& what, const RaceDraft& draft) {
  EndTyping();
  if (draft == draft_) return;
  Push(what, draft, std::nullopt);
}

void RaceDocument::Type(const TypedField& field, const RaceDraft& draft) {
  if (draft == draft_) return;
  if (typing_ != field) EndTyping();
  typing_ = field;
  Push(QStringLiteral("Typing"), draft, field);
}

void RaceDocument::EndTyping() {
  if (!typing_) return;
  typing_.reset();
  const int top = history_.index() - 1;
  if (top >= 0 && top == history_.count() - 1) {
    // The stack hands out its steps as const; this one is ours to close.
    auto* step = static_cast<Step*>(const_cast<QUndoCommand*>(history_.command(top)));
    step->Close();
  }
}

void RaceDocument::Undo() {
  EndTyping();
  history_.undo();
}

void RaceDocument::Redo() {
  EndTyping();
  history_.redo();
}

void RaceDocument::TakeStoredName(std::string name) {
  stored_.name = std::move(name);
  draft_.name = savedDraft_.name = DraftOf(stored_, draft_.name).name;
  ++revision_;
  Changed();
}

void RaceDocument::MarkSaved(const moddata::StoredRace& stored, const RaceDraft& saved) {
  EndTyping();
  stored_ = stored;
  savedDraft_ = saved;
  history_.setClean();
  Changed();
}

void RaceDocument::Reload(const moddata::StoredRace& stored) {
  EndTyping();
  stored_ = stored;
  savedDraft_ = DraftOf(stored, draft_.name);
  if (draft_ == savedDraft_) {
    Changed();
  } else {
    Push(QStringLiteral("Reload"), savedDraft_, std::nullopt);
  }
  history_.setClean();
}

void RaceDocument::WhenChanged(QObject* context, std::function<void()> changed) {
  observers_.emplace_back(context, std::move(changed));
}

void RaceDocument::Push(const QString& what, const RaceDraft& after,
                        std::optional<TypedField> typing) {
  // The stack runs the step's redo, which shows `after`.
  history_.push(new Step(*this, what, draft_, after, std::move(typing)));
}

void RaceDocument::Show(const RaceDraft& draft) {
  draft_ = draft;
  ++revision_;
  Changed();
}

void RaceDocument::Changed() {
  // An observer may add others; each is called with the list as it was.
  const auto observers = observers_;
  for (const auto& [context, changed] : observers) {
    if (context) changed();
  }
}

}  // namespace document
