#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QLabel>
#include <csignal>
#include <cstdlib>
#include <memory>

#include "fake_dialogs.h"
#include "game_folder.h"
#include "installed_mod.h"
#include "ui/common/look.h"
#include "ui/startup.h"

// Run by without_system_fonts.sh: no Tahoma but the one built into the program,
// and fontconfig's own defaults, full hinting among them.
namespace {

using testing_support::Words;

TEST(EmbeddedFont, EveryLabelShowsWholeInTheDesignedFontWithoutASystemCopy) {
  ASSERT_FALSE(QFontDatabase::families().contains(QStringLiteral("Tahoma")))
      << "the system offers Tahoma, so this test could not tell the copies apart";
  ASSERT_FALSE(QFile::exists(QStringLiteral("/usr/share/wine/fonts/tahoma.ttf")));
  ui::ApplyDesignedLook(*qApp);

  testing_support::GameFolder game;
  testing_support::InstallMod(game);
  // Race 1 of the South set: five best times of 0:58:409, four-digit medal
  // counts, seven digits of races and the most money its label shows.
  game.Write("VTRACE\\S_0.STA", Words({0, 0, 0, 0, 58409, 58409, 58409, 58409, 58409, 9999, 9999,
                                       9999, 9969999, 999999999, 0}) +
                                    std::string(540, '\0'));
  testing_support::FakeDialogs dialogs;
  const std::unique_ptr<ui::TForm1> form = ui::StartPanel(game.root(), dialogs);
  ASSERT_NE(form, nullptr);
  form->BuildPagesNotInFront();  // as the first paint would

  const char* const labels[] = {"StaticText33", "StaticText31", "StaticText32", "StaticText30",
                                "Label8",       "Label12",      "Label13",      "Label14",
                                "Label18",      "StaticText29", "StaticText22"};
  for (const char* name : labels) {
    SCOPED_TRACE(name);
    const auto* label = form->findChild<QLabel*>(QString::fromLatin1(name));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(QFontInfo(label->font()).family(), "Tahoma");
    EXPECT_EQ(QFontInfo(label->font()).bold(), label->font().bold());
    EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->contentsRect().width())
        << '"' << label->text().toStdString() << "\" is clipped";
  }
  EXPECT_EQ(form->findChild<QLabel*>(QStringLiteral("Label8"))->text(), "0:58:409");
}

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  std::signal(SIGXFSZ, SIG_IGN);
  QApplication app(argc, argv);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
