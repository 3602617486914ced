// Which folders go with a launcher icon's vector layer, read from the
// project model's configuration of a folder name.
#include "core/VectorChecks.h"

#include <gtest/gtest.h>

namespace quillfen {
namespace {

TEST(VectorChecks, VectorLayerFolders)
{
  const struct {
    const char* Folder;
    bool Layer;
  } cases[] = {
      {"drawable-v24", true},         {"drawable-anydpi", true},      {"drawable-anydpi-v26", true},
      {"drawable", false},            {"drawable-hdpi", false},       {"drawable-night-v24", false},
      {"drawable-en-v24", false},     {"mipmap-hdpi", true},          {"mipmap-xxxhdpi-v4", true},
      {"mipmap-tvdpi", false},        {"mipmap-anydpi-v26", false},   {"mipmap-nodpi", false},
      {"mipmap", false},              {"mipmap-night-hdpi", false},   {"values-v24", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Folder);
    EXPECT_EQ(VectorLayerFolder(ParseResourceFolderName(c.Folder)), c.Layer);
  }
}

}  // namespace
}  // namespace quillfen
