// quillfen: the Android drawable dpi tool's window. Paths on the command line
// are taken as if dropped on it: "quillfen photo.png".
#include "app/MainForm.h"
#include "toolkit/Application.h"

#include <cstdio>

namespace {

constexpr const char* Usage = "Usage: quillfen [PATH...]\n"
                              "Opens the window; an image PATH becomes the source, a folder the project.\n";

}  // namespace

int main(int argc, char** argv)
{
  quillfen::TApplication application(argc, argv);
  // Qt has taken its own options (-platform, ...) out of the arguments by now.
  QStringList paths;
  bool optionsEnded = false;
  for (const QString& argument : QApplication::arguments().mid(1)) {
    if (optionsEnded || !argument.startsWith('-') || argument == "-") {
      paths.append(argument);
    } else if (argument == "--") {
      optionsEnded = true;
    } else if (argument == "--help" || argument == "-h") {
      std::fputs(Usage, stdout);
      return 0;
    } else {
      std::fprintf(stderr, "quillfen: unknown option %s\n%s", argument.toLocal8Bit().constData(), Usage);
      return 2;
    }
  }
  quillfen::RegisterMainFormClasses();
  quillfen::TMainForm form;
  form.OpenPaths(paths);
  form.show();
  return quillfen::TApplication::exec();
}
