// Objects whose state a window resource carries beyond plain property values:
// they declare such properties (byte blocks) to a filer, which reads or
// writes them. Free of Qt, so that the bitmap needs no window library.
#pragma once

#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

namespace quillfen {

class TStreamFiler {
public:
  using TReadProc = std::function<void(std::istream&)>;
  using TWriteProc = std::function<void(std::ostream&)>;

  virtual ~TStreamFiler() = default;
  // A byte-block property: a reader calls ReadData with the stored bytes; a
  // writer stores what WriteData writes, and only when HasData is true.
  virtual void DefineBinaryProperty(const std::string& Name, const TReadProc& ReadData,
                                    const TWriteProc& WriteData, bool HasData) = 0;
};

class TPersistent {
public:
  virtual ~TPersistent() = default;
  // Declares nothing.
  virtual void DefineProperties(TStreamFiler& Filer);
};

// A component that owns persistent objects under property names, such as a
// control's "Image".
class IPersistentHost {
public:
  virtual ~IPersistentHost() = default;
  // The object under Name, or null when there is none.
  [[nodiscard]] virtual TPersistent* FindPersistent(const std::string& Name) = 0;
  [[nodiscard]] virtual std::vector<std::string> PersistentNames() const = 0;
};

// A component that wants to know when a window resource has been read: it
// is in the loading state from its creation by the reader until Loaded.
class TLoadable {
public:
  virtual ~TLoadable() = default;
  [[nodiscard]] bool Loading() const { return FLoading; }
  void BeginLoading() { FLoading = true; }
  // Runs once when reading is complete. Overrides call this first.
  virtual void Loaded() { FLoading = false; }

private:
  bool FLoading = false;
};

}  // namespace quillfen
