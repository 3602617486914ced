// TForm: a window whose components (the controls and the non-visual parts it
// owns) are kept in creation order, as its window resource lists them.
#pragma once

#include <QPointer>
#include <QWidget>
#include <vector>

namespace quillfen {

class TForm : public QWidget {
  Q_OBJECT

public:
  explicit TForm(QWidget* Parent = nullptr);

  // Components still alive, in the order they were added.
  [[nodiscard]] std::vector<QObject*> Components() const;
  void AddComponent(QObject* Component);

  // The size of the area inside the frame.
  void SetClientSize(int Width, int Height);

private:
  std::vector<QPointer<QObject>> FComponents;
};

}  // namespace quillfen
