// The standard controls a window resource names, as thin Qt subclasses that
// publish the properties and events the resource sets: TLabel, TEdit,
// TButton, TComboBox and TScrollBox.
#pragma once

#include "toolkit/Colors.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>

namespace quillfen {

class TLabel : public QLabel {
  Q_OBJECT
  Q_PROPERTY(bool AutoSize READ AutoSize WRITE SetAutoSize)
  Q_PROPERTY(bool WordWrap READ wordWrap WRITE setWordWrap)
  Q_PROPERTY(TAlignment Alignment READ Alignment WRITE SetAlignment)
  Q_PROPERTY(TTextLayout Layout READ Layout WRITE SetLayout)

public:
  enum TAlignment { taLeftJustify, taRightJustify, taCenter };
  Q_ENUM(TAlignment)
  enum TTextLayout { tlTop, tlCenter, tlBottom };
  Q_ENUM(TTextLayout)

  explicit TLabel(QWidget* Parent = nullptr);

  // Sizes the label to its text whenever the caption changes.
  [[nodiscard]] bool AutoSize() const { return FAutoSize; }
  void SetAutoSize(bool Value);
  [[nodiscard]] TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment Value);
  [[nodiscard]] TTextLayout Layout() const { return FLayout; }
  void SetLayout(TTextLayout Value);

  void SetCaption(const QString& Caption);

private:
  void ApplyAlignment();

  bool FAutoSize = true;
  TAlignment FAlignment = taLeftJustify;
  TTextLayout FLayout = tlTop;
};

// An edit that reports every loss of the focus as Exit.
class TEdit : public QLineEdit {
  Q_OBJECT

public:
  explicit TEdit(QWidget* Parent = nullptr);

signals:
  void Exit();

protected:
  void focusOutEvent(QFocusEvent* Event) override;
};

class TButton : public QPushButton {
  Q_OBJECT

public:
  explicit TButton(QWidget* Parent = nullptr);
};

// A drop-down list; the user picking an item is its change event.
class TComboBox : public QComboBox {
  Q_OBJECT

public:
  explicit TComboBox(QWidget* Parent = nullptr);
};

// A scroll box without a frame whose content grows with the children placed
// in it, so that they can be scrolled to.
class TScrollBox : public QScrollArea {
  Q_OBJECT
  Q_PROPERTY(uint Color READ Color WRITE SetColor)
  Q_PROPERTY(int VertScrollStep READ VertScrollStep WRITE SetVertScrollStep)

public:
  explicit TScrollBox(QWidget* Parent = nullptr);

  [[nodiscard]] TColor Color() const { return FColor; }
  void SetColor(TColor Value);
  [[nodiscard]] int VertScrollStep() const;
  void SetVertScrollStep(int Value);

  // The widget that holds the children.
  [[nodiscard]] QWidget& Content() { return *widget(); }

protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
  void FitContent();

  TColor FColor = clBtnFace;
};

// Registers the toolkit's classes for window resources.
void RegisterToolkitClasses();

}  // namespace quillfen
