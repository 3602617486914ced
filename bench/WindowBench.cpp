// Start-up of the window to its first paint. Builds and shows the main window
// exactly as the program does, lets it paint its first frame, then quits and
// prints how long that took:
//   launch_ms  since QUILLFEN_LAUNCH_NS (nanoseconds since the epoch, e.g.
//              `date +%s%N` just before starting this program), so that
//              loading the libraries counts; absent, since the top of main
//   main_ms    since the top of main
//   preview    1 when the frame painted the preview control (a source loaded)
// bench/time-window runs it; see bench/README.md.
#include "app/MainForm.h"
#include "toolkit/Application.h"

#include <QEvent>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <optional>

namespace {

using quillfen::TMainForm;

// Nanoseconds since the epoch; the shell's `date +%s%N` reads the same clock.
long long NowNs()
{
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  return static_cast<long long>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

std::optional<long long> LaunchNs()
{
  const char* text = std::getenv("QUILLFEN_LAUNCH_NS");
  if (text == nullptr || *text == '\0')
    return std::nullopt;
  return std::atoll(text);
}

double Ms(long long ns)
{
  return static_cast<double>(ns) / 1e6;
}

// Watches the paint events of the window and of everything in it. The first
// one starts the frame; the window's widgets are all painted within that one
// repaint, so a zero timer queued then runs once the frame is complete.
class TFirstPaint : public QObject {
public:
  TFirstPaint(TMainForm& Form, long long MainNs) : FForm(Form), FMainNs(MainNs) {}

  bool eventFilter(QObject* Watched, QEvent* Event) override
  {
    if (Event->type() != QEvent::Paint || !InForm(Watched))
      return false;
    if (Watched->objectName() == "PreviewImage")
      FPreviewPainted = true;
    if (!FStarted) {
      FStarted = true;
      QTimer::singleShot(0, this, [this] { Finish(); });
    }
    return false;
  }

private:
  bool InForm(const QObject* Object) const
  {
    for (; Object != nullptr; Object = Object->parent())
      if (Object == &FForm)
        return true;
    return false;
  }

  void Finish() const
  {
    const long long now = NowNs();
    std::printf("launch_ms=%.1f main_ms=%.1f preview=%d\n", Ms(now - LaunchNs().value_or(FMainNs)),
                Ms(now - FMainNs), FPreviewPainted ? 1 : 0);
    std::fflush(stdout);
    QCoreApplication::quit();
  }

  TMainForm& FForm;
  long long FMainNs;
  bool FStarted = false;
  bool FPreviewPainted = false;
};

}  // namespace

int main(int argc, char** argv)
{
  const long long mainNs = NowNs();
  quillfen::TApplication application(argc, argv);
  quillfen::RegisterMainFormClasses();
  TMainForm form;
  TFirstPaint watcher(form, mainNs);
  application.installEventFilter(&watcher);
  form.show();
  // A window that never paints is a failure, not a hang.
  QTimer::singleShot(std::chrono::seconds(30), &application, [] {
    std::fputs("no paint within 30 s\n", stderr);
    QCoreApplication::exit(1);
  });
  return quillfen::TApplication::exec();
}
