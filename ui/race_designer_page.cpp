#include "race_designer_page.h"

#include <QSignalBlocker>

#include "moddata/number_text.h"
#include "moddata/windows1252.h"
#include "placement.h"

namespace ui {
namespace {

struct PageNames {
  const char* page;
  const char* nameEdit;
  const char* selector;
};

constexpr PageNames NamesOf(moddata::RaceSet set) {
  return set == moddata::RaceSet::North ? PageNames{"TabSheet5", "MaskEdit1", "ComboBox1"}
                                        : PageNames{"TabSheet6", "MaskEdit2", "ComboBox2"};
}

constexpr int kMaxRaceNameLength = 39;

}  // namespace

RaceDesignerPage::RaceDesignerPage(moddata::RaceSet raceSet, QWidget* parent)
    : QWidget(parent),
      raceNameEdit(Place<QLineEdit>(this, NamesOf(raceSet).nameEdit, {28, 3, 241, 21},
                                    QStringLiteral("Race Name"))),
      raceNumberCaption(Place<QLabel>(this, "", {28, 30, 96, 14}, QStringLiteral("Race Number"))),
      raceSelector(Place<QComboBox>(this, NamesOf(raceSet).selector, {28, 46, 96, 21})),
      raceSet_(raceSet) {
  setObjectName(QString::fromLatin1(NamesOf(raceSet).page));
  raceNameEdit->setMaxLength(kMaxRaceNameLength);
  for (int race = 1; race <= moddata::kRacesPerSet; ++race) {
    raceSelector->addItem(QString::fromStdString(moddata::FormatDecimal(race)));
  }
}

void RaceDesignerPage::LoadNames(const moddata::ModFolder& folder) {
  names = moddata::ReadNamesFile(folder, moddata::NamesFilePath(raceSet_));
}

void RaceDesignerPage::SelectRaceQuietly(int raceIndex) {
  const QSignalBlocker quiet(raceSelector);
  raceSelector->setCurrentIndex(raceIndex);
}

void RaceDesignerPage::ShowRaceName() {
  raceNameEdit->setText(
      QString::fromStdString(moddata::Windows1252ToUtf8(moddata::NameAt(names, RaceIndex()))));
}

}  // namespace ui
