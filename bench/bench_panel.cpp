/*
 * Copies the sample folder to a temporary one named by process id, starts the panel there and
 * opens the page the benchmarks drive.
 */
#include "bench_panel.h"

#include <unistd.h>

#include <QTabWidget>

#include "ui/startup.h"

namespace bench {
namespace {

std::filesystem::path CopyOf(const std::filesystem::path& sampleFolder) {
  const auto copy =
      std::filesystem::temp_directory_path() / ("vantorra-bench-" + std::to_string(getpid()));
  // A leftover folder of the same name would make the copy throw.
  std::filesystem::remove_all(copy);
  std::filesystem::copy(sampleFolder, copy, std::filesystem::copy_options::recursive);
  return copy;
}

}  // namespace

BenchPanel::BenchPanel(const std::filesystem::path& sampleFolder)
    : root_(CopyOf(sampleFolder)),
      folder_(root_, reporter_),
      form_(ui::StartPanel(root_, dialogs)) {
  if (!form_) throw std::runtime_error("the panel did not start on " + root_.string());
  form_->PageControl1->setCurrentWidget(form_->TabSheet5);
  form_->show();
  SettleEvents();
}

BenchPanel::~BenchPanel() {
  // The form goes first, while the folder it works on still exists.
  form_.reset();
  std::error_code ignored;
  std::filesystem::remove_all(root_, ignored);
}

}  // namespace bench
