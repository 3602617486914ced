// Opening the project view on a large project: makes a project of RESOURCES
// drawables (each with copies at mdpi to xxxhdpi, every tenth without its
// xhdpi copy) in FOLDER, opens the view on it as the main window does, and
// prints
//   open_ms         reading the table and auditing it, up to the view built
//   paint_ms        up to the grid's first complete frame (its thumbnails still on their way)
//   thumbnails_ms   up to the first screen's thumbnails made and painted
//   scroll_ms       the median time to scroll one page down and paint it, over 40 pages
//   peak_rss_mib    the process's peak memory
//   rows, findings  what the view shows
// Usage: quillfen-project-view-bench [RESOURCES [FOLDER]] (default 5000, a
// temporary folder, removed after). bench/time-project-view runs it.
#include "app/ProjectView.h"
#include "graphics/AlphaBitmap.h"
#include "toolkit/Application.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QScrollBar>
#include <QTableView>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point start)
{
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

std::string PngBytes(int side, const std::string& scratch)
{
  quillfen::TAlphaBitmap bitmap(side, side);
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x)
      bitmap.ScanLine(y)[x] = {std::uint8_t(x * 255 / side), std::uint8_t(y * 255 / side), 128, 255};
  bitmap.SaveToFile(scratch);
  std::ifstream in(scratch, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

void MakeProject(const std::string& root, int resources)
{
  const fs::path res = fs::path(root) / "app/src/main/res";
  const struct {
    const char* density;
    int side;
  } copies[] = {{"mdpi", 24}, {"hdpi", 36}, {"xhdpi", 48}, {"xxhdpi", 72}, {"xxxhdpi", 96}};
  std::ofstream(fs::path(root) / "settings.gradle.kts") << "include(\":app\")\n";
  fs::create_directories(fs::path(root) / "app");
  std::ofstream(fs::path(root) / "app/build.gradle.kts") << "android {\n  defaultConfig {\n    minSdk = 24\n  }\n}\n";
  for (const auto& copy : copies) {
    const fs::path folder = res / (std::string("drawable-") + copy.density);
    fs::create_directories(folder);
    const std::string bytes = PngBytes(copy.side, (folder / "scratch.png").string());
    fs::remove(folder / "scratch.png");
    for (int i = 0; i < resources; ++i) {
      if (i % 10 == 0 && copy.side == 48)
        continue;
      std::ofstream((folder / ("ic_item_" + std::to_string(i) + ".png")).string(), std::ios::binary) << bytes;
    }
  }
}

// Calls Then once a paint of Watched has completed.
class TPaintWatch : public QObject {
public:
  explicit TPaintWatch(QWidget& Watched) : FWatched(Watched) { Watched.installEventFilter(this); }
  void Next(std::function<void()> Then) { FThen = std::move(Then); }
  bool eventFilter(QObject* Object, QEvent* Event) override
  {
    if (Object == &FWatched && Event->type() == QEvent::Paint && FThen) {
      auto then = std::move(FThen);
      FThen = nullptr;
      QTimer::singleShot(0, this, std::move(then));
    }
    return false;
  }

private:
  QWidget& FWatched;
  std::function<void()> FThen;
};

}  // namespace

int main(int argc, char** argv)
{
  if (std::getenv("QT_QPA_PLATFORM") == nullptr)
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
  const int resources = argc > 1 ? std::atoi(argv[1]) : 5000;
  const bool ownFolder = argc <= 2;
  const std::string folder = ownFolder ? (fs::temp_directory_path() / ("quillfen-view-bench-" + std::to_string(getpid()))).string()
                                       : argv[2];
  if (!fs::exists(fs::path(folder) / "app/src/main/res"))
    MakeProject(folder, resources);

  quillfen::TApplication application(argc, argv);
  const Clock::time_point start = Clock::now();
  quillfen::TProjectView view(folder);
  const double openMs = MsSince(start);
  auto* grid = view.findChild<QTableView*>("ResourceGrid");
  TPaintWatch watch(*grid->viewport());
  double paintMs = 0;
  double thumbnailsMs = 0;
  std::vector<double> pages;
  int page = 0;
  Clock::time_point pageStart;
  std::function<void()> scroll = [&] {
    if (page > 0)
      pages.push_back(MsSince(pageStart));
    if (page++ == 40) {
      QCoreApplication::quit();
      return;
    }
    pageStart = Clock::now();
    watch.Next(scroll);
    grid->verticalScrollBar()->setValue(grid->verticalScrollBar()->value() + grid->verticalScrollBar()->pageStep());
  };
  watch.Next([&] {
    paintMs = MsSince(start);
    view.Model().WaitForThumbnails();
    watch.Next([&] {
      thumbnailsMs = MsSince(start);
      scroll();
    });
    grid->viewport()->update();
  });
  view.show();
  QTimer::singleShot(std::chrono::seconds(120), &application, [] {
    std::fputs("no paint within 120 s\n", stderr);
    QCoreApplication::exit(1);
  });
  const int status = quillfen::TApplication::exec();
  std::sort(pages.begin(), pages.end());
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  std::printf("resources=%d rows=%zu findings=%zu open_ms=%.1f paint_ms=%.1f thumbnails_ms=%.1f scroll_ms=%.1f "
              "peak_rss_mib=%.1f\n",
              resources, view.Rows().size(), view.Findings().size(), openMs, paintMs, thumbnailsMs,
              pages.empty() ? 0.0 : pages[pages.size() / 2], double(usage.ru_maxrss) / 1024.0);
  if (ownFolder)
    fs::remove_all(folder);
  return status;
}
