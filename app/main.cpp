// quillfen: the Android drawable dpi tool's window. Paths on the command line
// are taken as if dropped on it: "quillfen photo.png".
#include "app/MainForm.h"
#include "toolkit/Application.h"

int main(int argc, char** argv)
{
  quillfen::TApplication application(argc, argv);
  quillfen::RegisterMainFormClasses();
  quillfen::TMainForm form;
  form.OpenPaths(QApplication::arguments().mid(1));
  form.show();
  return quillfen::TApplication::exec();
}
