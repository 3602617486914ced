// A fixture for the dialogs that preview and write a set of files: the
// dialog in a temporary folder, its controls by name and its previews by
// caption.
#pragma once

#include "tests/support/TempDir.h"

#include <QImage>
#include <QString>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace quillfen::test {

template <typename TDialog>
class TDialogFixture : public ::testing::Test {
protected:
  template <typename T>
  T& Get(const char* name)
  {
    T* control = Dialog->template findChild<T*>(name);
    EXPECT_NE(control, nullptr) << name;
    return *control;
  }
  QImage PreviewImage(const char* caption) const
  {
    for (const auto& [shown, image] : Dialog->Previews())
      if (shown == caption)
        return image;
    ADD_FAILURE() << "no preview " << caption;
    return {};
  }

  TTempDir Dir;
  std::string Res;  // the project's resources folder
  std::unique_ptr<TDialog> Dialog;
};

}  // namespace quillfen::test
