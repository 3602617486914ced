// Fuzz target: the readers of a cross-platform app's JSON (an iOS icon set's
// Contents.json, a web manifest). Whatever the bytes, reading ends with a
// document or an error, and a document read is written back as text that
// reads again to the same document.
#include "platforms/BoundedJson.h"
#include "platforms/IosIconSet.h"
#include "platforms/WebManifest.h"
#include "tests/fuzz/FuzzInput.h"

using namespace quillfen;
using quillfen::fuzz::Check;
using quillfen::fuzz::TFuzzInput;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size)
{
  TFuzzInput input(Data, Size);
  const std::string_view text = input.Rest();
  try {
    const nlohmann::ordered_json json = ParseBoundedJson(text);
    Check(ParseBoundedJson(IosContentsText(json)) == json, "Contents.json's text reads back the same");
    if (json.is_object() && json.contains("images") && json["images"].is_array())
      for (const auto& entry : json["images"])
        if (entry.is_object())
          (void)EntryPixels(entry), (void)IsIosEntry(entry), (void)EntryAppearance(entry);
  } catch (const EJsonError&) {
  }
  try {
    TWebManifest manifest = TWebManifest::Parse("manifest.json", text);
    for (TManifestIcon icon : manifest.Icons()) {
      (void)icon.SquarePngSide();
      (void)ManifestIconFile("/web", icon.Src);
      icon.Purpose = "maskable";
      manifest.SetIcon(icon);
    }
    Check(TWebManifest::Parse("manifest.json", manifest.Text()).Text() == manifest.Text(),
          "a manifest's text reads back the same");
  } catch (const EManifestError&) {
  }
  return 0;
}
