// TForm: a window built from a window resource. It keeps its components
// (the controls and the non-visual parts it owns) in creation order, runs
// the event handlers that the resource names, and raises the window's own
// events: created, shown, painted and destroyed.
#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace quillfen {

class TForm : public QWidget {
  Q_OBJECT
  Q_PROPERTY(int Tag READ Tag WRITE SetTag)
  Q_PROPERTY(bool FixedDialog READ FixedDialog WRITE SetFixedDialog)
  Q_PROPERTY(QString OnCreate MEMBER FOnCreate)
  Q_PROPERTY(QString OnShow MEMBER FOnShow)
  Q_PROPERTY(QString OnPaint MEMBER FOnPaint)
  Q_PROPERTY(QString OnDestroy MEMBER FOnDestroy)

public:
  using THandler = std::function<void()>;

  explicit TForm(QWidget* Parent = nullptr);
  ~TForm() override;

  // Components still alive, in the order they were added.
  [[nodiscard]] std::vector<QObject*> Components() const;
  void AddComponent(QObject* Component);

  // The size of the area inside the frame.
  void SetClientSize(int Width, int Height);

  [[nodiscard]] int Tag() const { return FTag; }
  void SetTag(int Value) { FTag = Value; }
  // A dialog-style frame that the user cannot resize.
  [[nodiscard]] bool FixedDialog() const { return FFixedDialog; }
  void SetFixedDialog(bool Value);

  // The handlers that a resource may name for its components' events.
  void DefineHandler(const std::string& Name, THandler Handler);
  [[nodiscard]] const THandler* FindHandler(std::string_view Name) const;
  // Runs the handler called Name, if any; an error it raises goes to the
  // application's report, EAbort silently nowhere.
  void RunHandler(const QString& Name) const;

  // Reads the window resource, then runs the created handler.
  void CreateFromResource(std::string_view Stream);

protected:
  // A subclass's destructor calls this first, while it is still whole.
  void Destroying();

  void showEvent(QShowEvent* Event) override;
  void paintEvent(QPaintEvent* Event) override;

private:
  // Controls lose the focus while the window is torn down; their events must
  // not reach handlers of a half-destroyed window.
  void DisconnectHandlers();

  std::vector<QPointer<QObject>> FComponents;
  std::map<std::string, THandler, std::less<>> FHandlers;
  int FTag = 0;
  bool FFixedDialog = false;
  bool FCentred = false;
  QString FOnCreate;
  QString FOnShow;
  QString FOnPaint;
  QString FOnDestroy;
};

// Runs Handler; an exception it raises goes to the application's report
// (EAbort is dropped), so that none unwinds through Qt.
void RunEventHandler(const std::function<void()>& Handler);

}  // namespace quillfen
