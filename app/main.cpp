// quillfen: the Android drawable dpi tool's window.
#include "app/MainForm.h"
#include "toolkit/Application.h"

int main(int argc, char** argv)
{
  quillfen::TApplication application(argc, argv);
  quillfen::RegisterMainFormClasses();
  quillfen::TMainForm form;
  form.show();
  return quillfen::TApplication::exec();
}
