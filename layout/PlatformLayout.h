// TPlatformLayout: a non-visual component of a window that keeps the left,
// top, width and height of the window's named controls once per operating
// system, each set as the lines of one XML document, and applies the set of
// the running system (Linux) when the window has been read from its resource.
#pragma once

#include "files/Persistent.h"

#include <QObject>
#include <QStringList>
#include <array>
#include <cstdint>

namespace quillfen {

class TForm;

class TPlatformLayout : public QObject, public TLoadable {
  Q_OBJECT
  Q_PROPERTY(TPlatform Platform READ Platform WRITE SetPlatform)
  Q_PROPERTY(QStringList LayoutDarwin READ LayoutDarwin WRITE SetLayoutDarwin)
  Q_PROPERTY(QStringList LayoutLinux READ LayoutLinux WRITE SetLayoutLinux)
  Q_PROPERTY(QStringList LayoutWindows READ LayoutWindows WRITE SetLayoutWindows)

public:
  // Declared here so that a window resource can name the values
  // ("Platform = pfLinux"); also reachable as quillfen::TPlatform.
  enum TPlatform : std::uint8_t { pfNone, pfDarwin, pfLinux, pfWindows };
  Q_ENUM(TPlatform)

  // The owner is Parent when it is a TForm; without one nothing is saved or applied.
  explicit TPlatformLayout(QObject* Parent = nullptr);

  [[nodiscard]] TPlatform Platform() const { return FPlatform; }
  // Saves the controls' geometry under the old platform, then applies the
  // new platform's layout; nothing when Value is the current platform.
  void SetPlatform(TPlatform Value);

  // Index 0 Darwin, 1 Linux, 2 Windows; out-of-range indexes clamp to 0 or 2.
  [[nodiscard]] const QStringList& GetLayout(int Index) const;
  // The component keeps its own copy of Value's lines.
  void SetLayout(int Index, const QStringList& Value);

  [[nodiscard]] QStringList LayoutDarwin() const { return GetLayout(0); }
  [[nodiscard]] QStringList LayoutLinux() const { return GetLayout(1); }
  [[nodiscard]] QStringList LayoutWindows() const { return GetLayout(2); }
  void SetLayoutDarwin(const QStringList& Value) { SetLayout(0, Value); }
  void SetLayoutLinux(const QStringList& Value) { SetLayout(1, Value); }
  void SetLayoutWindows(const QStringList& Value) { SetLayout(2, Value); }

  // The current platform's layout becomes the owner's controls' geometry /
  // is applied to them. Neither does anything while loading, with pfNone or
  // without an owner.
  void SaveLayout();
  void LoadLayout();

  // Applies the Linux layout once reading is complete.
  void Loaded() override;

private:
  [[nodiscard]] TForm* Owner() const;
  [[nodiscard]] bool CanStore() const;

  TPlatform FPlatform = pfNone;
  std::array<QStringList, 3> FLayouts;
};

using TPlatform = TPlatformLayout::TPlatform;
using enum TPlatformLayout::TPlatform;

// Lets window resources create "TPlatformLayout" components.
void RegisterLayoutClasses();

}  // namespace quillfen
