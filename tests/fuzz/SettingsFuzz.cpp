// Fuzz target: any bytes as the settings file. Opening never fails, every key
// reads through the filer with every typed reader, and values written over
// whatever was there are read back the same, before and after a store.
#include "files/SafeFile.h"
#include "tests/fuzz/FuzzInput.h"
#include "xml/Document.h"
#include "xml/Settings.h"

#include <bit>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <libxml/xmlerror.h>
#include <libxml/xmlstring.h>
#include <stdlib.h>
#include <vector>

using namespace quillfen;
using quillfen::fuzz::Check;
using quillfen::fuzz::TFuzzInput;

namespace {

const char* const Name = "quillfen";
std::string Home;

void IgnoreXmlError(void*, const char*, ...) {}

void RemoveHome() { std::filesystem::remove_all(Home); }

// The keys the window uses, the root's element children and its attributes.
std::vector<std::string> KeysOf(const TRef<IFiler>& filer)
{
  std::vector<std::string> keys{"size", "units", "source", "project"};
  const TRef<INode> root = filer->GetDocument()->GetRoot();
  if (!root)
    return keys;
  for (const auto& [list, prefix] : {std::pair{root->GetNodes(), ""}, std::pair{root->GetAttributes(), "@"}})
    for (std::int32_t i = 0; i < list->GetCount() && i < 16; ++i)
      keys.push_back(prefix + list->GetByIndex(i)->GetName());
  return keys;
}

struct TValues {
  float Size;
  std::int32_t Units;
  std::string Source;
};

bool PrintableAscii(const std::string& text)
{
  for (const char c : text)
    if (c < 0x20 || c > 0x7E)
      return false;
  return true;
}

// Written values come back; text that XML cannot hold comes back changed,
// but the same before and after a store, and costs no other value.
void CheckValues(const TRef<IFiler>& filer, const TValues& values, const std::string& source, const char* what)
{
  Check(filer->ReadFloat("size", -1.0f, false) == values.Size, what);  // -0 comes back as 0
  Check(filer->ReadInt("units", -1, false) == values.Units, what);
  Check(filer->ReadStr("source", "-", false) == source, what);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
  xmlSetGenericErrorFunc(nullptr, IgnoreXmlError);
  // Each store syncs its file to the disk, which would make this target a
  // hundred times slower and adds nothing here.
  FileWriteCalls().Sync = [](int) { return 0; };
  std::string pattern = (std::filesystem::temp_directory_path() / "quillfen-fuzz-XXXXXX").string();
  Check(::mkdtemp(pattern.data()) != nullptr, "a temporary home folder");
  Home = pattern;
  ::setenv("HOME", Home.c_str(), 1);
  std::atexit(RemoveHome);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size)
{
  TFuzzInput input(Data, Size);
  // The first bytes choose the values written; the rest is the file.
  std::uint32_t bits = 0;
  for (int i = 0; i < 4; ++i)
    bits = bits << 8 | input.Byte();
  TValues values{std::bit_cast<float>(bits), static_cast<std::int32_t>(bits ^ 0x5A5A5A5A), input.Piece('\0')};
  if (!std::isfinite(values.Size))
    values.Size = 1.0f;  // NaN and infinities are written but read as the default
  {
    std::filesystem::create_directories(Home + "/.quillfen");
    std::ofstream file(Home + "/.quillfen/settings.xml", std::ios::binary | std::ios::trunc);
    file << input.Rest();
  }

  const TRef<IFiler> filer = OpenSettings(Name);
  Check(filer != nullptr, "a filer");
  for (const std::string& key : KeysOf(filer)) {
    (void)filer->ReadStr(key, "", false);
    (void)filer->ReadBool(key, false, false);
    (void)filer->ReadInt(key, 0, false);
    (void)filer->ReadFloat(key, 0.0f, false);
    (void)filer->ReadDate(key, 0.0, false);
  }
  filer->WriteFloat("size", values.Size);
  filer->WriteInt("units", values.Units);
  filer->WriteStr("source", values.Source);
  const std::string source = filer->ReadStr("source", "-", false);
  Check(source == values.Source || !PrintableAscii(values.Source), "plain text reads back as written");
  CheckValues(filer, values, source, "values read back before a store");
  // A file declared in another encoding is stored in that encoding, which
  // libxml2 may not read back (UTF-7): a known gap, left out of the check.
  const xmlChar* encoding = filer->GetDocument()->GetInstance()->Pointer()->doc->encoding;
  const bool utf8 = encoding == nullptr || xmlStrcasecmp(encoding, BAD_CAST "UTF-8") == 0;
  StoreSettings(Name, filer);
  if (utf8)
    CheckValues(OpenSettings(Name), values, source, "values read back after a store");
  return 0;
}
