#pragma once

#include <QCoreApplication>
#include <QWidget>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "fake_dialogs.h"
#include "moddata/files/mod_folder.h"
#include "ui/Unit1.h"
#include "ui/common/dialog_reporter.h"

namespace bench {

// The panel started on a copy of the sample game folder and shown on its North
// designer page, as a user editing races sees it. Message boxes go to the
// scripted fake. The copy is removed at the end.
class BenchPanel {
 public:
  explicit BenchPanel(const std::filesystem::path& sampleFolder);
  ~BenchPanel();
  BenchPanel(const BenchPanel&) = delete;
  BenchPanel& operator=(const BenchPanel&) = delete;

  ui::TForm1& form() const { return *form_; }
  const moddata::ModFolder& folder() const { return folder_; }
  std::filesystem::path PathOf(std::string_view modPath) const { return folder_.Resolve(modPath); }

  template <class Widget>
  Widget& Find(const char* objectName) const {
    auto* widget = form_->findChild<Widget*>(QString::fromLatin1(objectName));
    if (widget == nullptr) throw std::runtime_error(std::string("no control ") + objectName);
    return *widget;
  }

  testing_support::FakeDialogs dialogs;

 private:
  std::filesystem::path root_;
  ui::DialogReporter reporter_{dialogs};
  moddata::ModFolder folder_;
  std::unique_ptr<ui::TForm1> form_;
};

// Lets the window do what the last command asked of it, repaints among them,
// as it does before the user sees the result.
inline void SettleEvents() {
  QCoreApplication::processEvents();
}

}  // namespace bench
