// The launcher icon dialog's refresh: on a plain Android project and on a
// Flutter root (which adds the iOS and web previews and their planned files),
// with a 1024 x 1024 photo-like source, it prints the median of 30 refreshes:
//   previews_ms   a size change: the previews drawn again
//   setting_ms    a setting change: the sources loaded, the previews drawn, the files planned
// Usage: quillfen-icon-dialog-bench (offscreen; scratch in a temporary folder, removed after).
#include "app/LauncherIconDialog.h"
#include "tests/support/AppRoots.h"
#include "tests/support/PngFixtures.h"
#include "tests/support/TemplateProject.h"

#include <QApplication>
#include <QCheckBox>
#include <QSpinBox>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double MedianMs(const std::function<void(int)>& Step)
{
  std::vector<double> times;
  for (int i = 0; i < 30; ++i) {
    const Clock::time_point start = Clock::now();
    Step(i);
    times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
  }
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

void Measure(const char* Name, const std::string& Source, const std::string& Project)
{
  quillfen::TLauncherIconDialog dialog(Source, Project);
  auto* size = dialog.findChild<QSpinBox*>("SizeSpin");
  auto* trim = dialog.findChild<QCheckBox*>("TrimBox");
  const double previews = MedianMs([&](int i) { size->setValue(60 + i % 2); });
  const double setting = MedianMs([&](int i) { trim->setChecked(i % 2 == 0); });
  std::printf("%-8s previews_ms %.1f  setting_ms %.1f  pictures %zu\n", Name, previews, setting,
              dialog.Previews().size());
}

}  // namespace

int main(int argc, char** argv)
{
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication application(argc, argv);
  const std::filesystem::path scratch =
      std::filesystem::temp_directory_path() / ("quillfen-icon-dialog-bench-" + std::to_string(getpid()));
  std::filesystem::create_directories(scratch);
  const std::string source = scratch / "source.png";
  quillfen::test::MakePhotoLike(1024, 1024, 3).SaveToFile(source);
  quillfen::test::MakeTemplateProject(scratch / "android", 24);
  const quillfen::test::TAppRoot flutter = quillfen::test::MakeFlutterRoot(scratch / "flutter");
  Measure("android", source, scratch / "android");
  Measure("flutter", source, flutter.Root);
  std::filesystem::remove_all(scratch);
  return 0;
}
