// Android project layouts as they are found in the wild, with what a run
// must do in each: the window's tests and the command's run the same table.
#pragma once

#include "android/Densities.h"
#include "tests/support/TempDir.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace quillfen::test {

// How the project check ends when it fails.
enum class TLayoutFailure {
  None,            // the copies are written
  NoDensityFolder, // a resources folder without a density folder of the kind
  SeveralModules,  // a Gradle project with modules "phone" and "wear", none "app"
  NoResources,     // nothing that looks like Android resources
};

struct TProjectLayout {
  const char* Name;
  std::vector<std::string> Folders;  // the layout, relative to the test's folder
  std::string Chosen;                // the project folder the user chooses
  TFolderKind Kind = fkDrawable;
  bool Create = false;  // Yes to the window's question; --create for the command
  // The resources folder holds no density folder of the kind: the window
  // asks whether to make them.
  bool Fresh = false;
  std::vector<std::string> Written = {};  // the folders that get a copy, in density order
  TLayoutFailure Failure = TLayoutFailure::None;
  std::string Resources = {};  // the resources folder that a NoDensityFolder failure names
};

inline const std::vector<TProjectLayout>& ProjectLayouts()
{
  using enum TLayoutFailure;
  static const std::vector<std::string> gradle{"MyApp/gradle/wrapper", "MyApp/app/src/main/java",
                                               "MyApp/app/src/main/res/drawable-hdpi",
                                               "MyApp/app/src/main/res/drawable-xxhdpi", "MyApp/app/src/test"};
  static const std::vector<std::string> gradleWritten{"MyApp/app/src/main/res/drawable-hdpi",
                                                      "MyApp/app/src/main/res/drawable-xxhdpi"};
  static const std::vector<std::string> fresh{"Fresh/app/src/main/res/drawable",
                                              "Fresh/app/src/main/res/mipmap-anydpi-v26",
                                              "Fresh/app/src/main/res/values"};
  static const std::string freshRes = "Fresh/app/src/main/res";
  static const std::vector<std::string> icons{"Icons/res/drawable", "Icons/res/mipmap-hdpi",
                                              "Icons/res/mipmap-xxxhdpi"};
  static const std::vector<TProjectLayout> layouts{
      {.Name = "project with res",
       .Folders = {"Old/res/drawable-hdpi", "Old/res/drawable-xhdpi", "Old/drawable-ldpi"},
       .Chosen = "Old",
       .Written = {"Old/res/drawable-hdpi", "Old/res/drawable-xhdpi"}},
      {.Name = "folder of density folders",
       .Folders = {"Bare/drawable-ldpi", "Bare/drawable-xxxhdpi"},
       .Chosen = "Bare",
       .Written = {"Bare/drawable-ldpi", "Bare/drawable-xxxhdpi"}},
      {.Name = "Gradle project root", .Folders = gradle, .Chosen = "MyApp", .Written = gradleWritten},
      {.Name = "module folder", .Folders = gradle, .Chosen = "MyApp/app", .Written = gradleWritten},
      {.Name = "src/main", .Folders = gradle, .Chosen = "MyApp/app/src/main", .Written = gradleWritten},
      {.Name = "two modules without app",
       .Folders = {"Two/phone/src/main/res/drawable-hdpi", "Two/wear/src/main/res/drawable-hdpi"},
       .Chosen = "Two",
       .Failure = SeveralModules},
      {.Name = "fresh project",
       .Folders = fresh,
       .Chosen = "Fresh",
       .Fresh = true,
       .Failure = NoDensityFolder,
       .Resources = freshRes},
      {.Name = "fresh project, folders made",
       .Folders = fresh,
       .Chosen = "Fresh",
       .Create = true,
       .Fresh = true,
       .Written = {freshRes + "/drawable-mdpi", freshRes + "/drawable-hdpi", freshRes + "/drawable-xhdpi",
                   freshRes + "/drawable-xxhdpi", freshRes + "/drawable-xxxhdpi"}},
      {.Name = "mipmap folders only, drawable chosen",
       .Folders = icons,
       .Chosen = "Icons/res",
       .Fresh = true,
       .Failure = NoDensityFolder,
       .Resources = "Icons/res"},
      // Folders are never made beside density folders of the kind...
      {.Name = "mipmap folders only, mipmap chosen",
       .Folders = icons,
       .Chosen = "Icons",
       .Kind = fkMipmap,
       .Create = true,
       .Written = {"Icons/res/mipmap-hdpi", "Icons/res/mipmap-xxxhdpi"}},
      // Cross-platform projects keep an Android build inside.
      {.Name = "Flutter, React Native or Capacitor root",
       .Folders = {"Flut/lib", "Flut/ios/Runner", "Flut/android/gradle", "Flut/android/app/src/main/res/mipmap-hdpi",
                   "Flut/android/app/src/main/res/drawable-xhdpi"},
       .Chosen = "Flut",
       .Written = {"Flut/android/app/src/main/res/drawable-xhdpi"}},
      {.Name = "Cordova root",
       .Folders = {"Cord/www", "Cord/platforms/android/CordovaLib/src/main/res/drawable-hdpi",
                   "Cord/platforms/android/app/src/main/res/drawable-hdpi"},
       .Chosen = "Cord",
       .Written = {"Cord/platforms/android/app/src/main/res/drawable-hdpi"}},
      {.Name = "Kotlin Multiplatform root",
       .Folders = {"Kmp/shared/src/commonMain/kotlin", "Kmp/composeApp/src/androidMain/res/drawable-mdpi",
                   "Kmp/composeApp/src/commonMain/composeResources/drawable-hdpi"},
       .Chosen = "Kmp",
       .Written = {"Kmp/composeApp/src/androidMain/res/drawable-mdpi"}},
      {.Name = "Kotlin Multiplatform, other module name",
       .Folders = {"Kmp2/shared/src/commonMain", "Kmp2/mobile/src/androidMain/res/drawable-hdpi"},
       .Chosen = "Kmp2",
       .Written = {"Kmp2/mobile/src/androidMain/res/drawable-hdpi"}},
      {.Name = "Compose Multiplatform resources chosen",
       .Folders = {"Cmp/composeApp/src/androidMain/res/drawable-mdpi",
                   "Cmp/composeApp/src/commonMain/composeResources/drawable"},
       .Chosen = "Cmp/composeApp/src/commonMain/composeResources",
       .Create = true,
       .Fresh = true,
       .Written = {"Cmp/composeApp/src/commonMain/composeResources/drawable-mdpi",
                   "Cmp/composeApp/src/commonMain/composeResources/drawable-hdpi",
                   "Cmp/composeApp/src/commonMain/composeResources/drawable-xhdpi",
                   "Cmp/composeApp/src/commonMain/composeResources/drawable-xxhdpi",
                   "Cmp/composeApp/src/commonMain/composeResources/drawable-xxxhdpi"}},
      // ...nor where there are no resources.
      {.Name = "nothing Android", .Folders = {"Notes/docs"}, .Chosen = "Notes", .Create = true, .Failure = NoResources},
  };
  return layouts;
}

// Makes the layout's folders in Dir.
inline void MakeLayout(const TTempDir& Dir, const TProjectLayout& Layout)
{
  for (const std::string& folder : Layout.Folders)
    Dir.MakeDir(folder);
}

// Every folder below Root, relative to it, sorted.
inline std::vector<std::string> FoldersBelow(const std::string& Root)
{
  std::vector<std::string> folders;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(Root))
    if (entry.is_directory())
      folders.push_back(std::filesystem::relative(entry.path(), Root).string());
  std::sort(folders.begin(), folders.end());
  return folders;
}

// The folders a run must leave, as FoldersBelow lists them: the layout's
// and those it made to write into, nothing else.
inline std::vector<std::string> FoldersAfterRun(const TProjectLayout& Layout)
{
  const TTempDir expected;
  MakeLayout(expected, Layout);
  for (const std::string& folder : Layout.Written)
    expected.MakeDir(folder);
  return FoldersBelow(expected.Path());
}

}  // namespace quillfen::test
