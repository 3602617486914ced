// The settings store against a temporary home folder: the first file's exact
// bytes, values that survive a round trip, and damaged files and folders that
// must never stop the program.
#include "xml/Settings.h"

#include "files/FileUtils.h"
#include "files/SafeFile.h"
#include "tests/support/Deadline.h"
#include "tests/support/FailingWrites.h"
#include "tests/support/TempDir.h"
#include "tests/xml/XmlFixture.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace quillfen {
namespace {

using test::ReadFileBytes;
using test::WriteFileBytes;

// Follows settings from OpenSettings, which hands back a filer, through reads and writes on that
// filer, to StoreSettings, which puts them into .quillfen/settings.xml under the home folder.
// Tests then compare the file's bytes or open the settings again to see what survived. Files that
// are damaged, too large or not regular must lead to defaults, and stores that fail must pass
// without an exception. This declaration line starts each file that the store creates afresh.
const std::string Declaration = "<?xml version=\"1.0\"?>\n";

// Points HOME at a new temporary folder for the length of one test, so that no test reads or
// writes the real settings of whoever runs it. Googletest builds a new fixture for each test, so
// no files carry over from one to the next.
class SettingsTest : public ::testing::Test {
protected:
  SettingsTest()
  {
    // The value is copied before SetHome runs, because setenv may invalidate the string that
    // getenv returned. The null check matters because a std::string must not be built from a null
    // pointer.
    if (const char* home = std::getenv("HOME"))
      FOldHome = home;
    SetHome(FDir.Path());
  }
  // The body runs before the members are destroyed, so HOME no longer names the temporary folder
  // when FDir goes.
  ~SettingsTest() override { SetHome(FOldHome); }

  static void SetHome(const std::string& Home) { ::setenv("HOME", Home.c_str(), 1); }
  [[nodiscard]] std::string Folder() const { return FDir / ".quillfen"; }
  [[nodiscard]] std::string File() const { return FDir / ".quillfen/settings.xml"; }

  test::TTempDir FDir;

private:
  std::string FOldHome;
};

TEST_F(SettingsTest, FirstStoreWritesTheKeysInTheOrderWritten)
{
  // The mixed-case name is expected to lead to the lower-case folder that Folder() names. Opening
  // makes that folder but no file in it.
  const TRef<IFiler> filer = OpenSettings("QuillFen");
  EXPECT_TRUE(DirExists(Folder()));
  EXPECT_EQ(test::ListDir(Folder()), std::vector<std::string>{});
  EXPECT_EQ(filer->ReadFloat("size", 1, false), 1.0F);
  EXPECT_EQ(filer->ReadInt("units", 0, false), 0);
  EXPECT_EQ(filer->ReadStr("source", "", false), "");

  filer->WriteFloat("size", 2.54F);
  filer->WriteInt("units", 1);
  filer->WriteStr("source", "/home/user/icon.png");
  filer->WriteStr("project", "/home/user/app");
  StoreSettings("QuillFen", filer);
  // 2.54F is stored with ten significant digits, as 2.539999962, which is the nearest float and
  // not the decimal that was typed. Nine digits are enough to get any float back exactly.
  EXPECT_EQ(ReadFileBytes(File()),
            Declaration +
                "<settings><size>2.539999962</size><units>1</units><source>/home/user/icon.png</source>"
                "<project>/home/user/app</project></settings>\n");
  // The bytes are those that xmlSaveFile would write.
  filer->GetDocument()->SaveToFile(FDir / "direct.xml");
  EXPECT_EQ(ReadFileBytes(FDir / "direct.xml"), ReadFileBytes(File()));
}

TEST_F(SettingsTest, ValuesSurviveAStoreAndANewOpen)
{
  // The last value looks like XML escapes already, so its ampersands must be escaped once more to
  // come back as typed.
  const std::string values[] = {"a & b < c > d", "\"quoted\" 'single'", "/home/j\xC3\xBCrgen/\xE5\x9B\xBE.png",
                                "", "  spaced  ", "&amp; &#60;"};
  {
    // The inner scope drops this filer before the file is opened again, so the values checked
    // below come from the file.
    const TRef<IFiler> filer = OpenSettings("quillfen");
    for (std::size_t i = 0; i < std::size(values); ++i)
      filer->WriteStr("v" + std::to_string(i), values[i]);
    filer->WriteFloat("size", 0.1F);
    StoreSettings("quillfen", filer);
  }
  EXPECT_NE(ReadFileBytes(File()).find("<v0>a &amp; b &lt; c &gt; d</v0>"), std::string::npos);
  // An empty value is still written as an element, which is why it reads back as "" and not as the
  // default.
  EXPECT_NE(ReadFileBytes(File()).find("<v3/>"), std::string::npos);
  const TRef<IFiler> filer = OpenSettings("quillfen");
  for (std::size_t i = 0; i < std::size(values); ++i)
    EXPECT_EQ(filer->ReadStr("v" + std::to_string(i), "default", false), values[i]) << i;
  EXPECT_EQ(filer->ReadFloat("size", 1, false), 0.1F);
}

// One such byte once made the stored file unreadable, losing every setting.
TEST_F(SettingsTest, TextThatXmlCannotHoldCostsNoOtherSetting)
{
  // Each byte that is not part of valid UTF-8 becomes one U+FFFD (EF BF BD), so the three bytes of
  // the surrogate give three. The control character 01 is replaced too, while 7F is allowed in XML
  // and stays. A parser turns a raw carriage return and line feed into a line feed alone, so the
  // last row holds only if the carriage return is stored as a character reference.
  const struct {
    std::string written;
    std::string read;
  } cases[] = {
      {"\xFB", "\xEF\xBF\xBD"},
      {"a\x01" "b\x7F", "a\xEF\xBF\xBD" "b\x7F"},
      {"\xC3(\xED\xA0\x80!", "\xEF\xBF\xBD(\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD!"},  // broken, surrogate
      {"\xF0\x9F\x98\x80\t\r\n", "\xF0\x9F\x98\x80\t\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.read);
    {
      const TRef<IFiler> filer = OpenSettings("quillfen");
      filer->WriteInt("units", 1);
      filer->WriteStr("source", c.written);
      StoreSettings("quillfen", filer);
    }
    const TRef<IFiler> filer = OpenSettings("quillfen");
    EXPECT_EQ(filer->ReadInt("units", 0, false), 1);
    EXPECT_EQ(filer->ReadStr("source", "", false), c.read);
  }
}

TEST_F(SettingsTest, ExistingContentKeepsItsPlace)
{
  ASSERT_TRUE(DirCreate(Folder()));
  const std::string before = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                             "<!-- mine -->\n<settings extra=\"1\">\n  <units>0</units>\n  <other>x</other>\n"
                             "</settings>\n";
  WriteFileBytes(File(), before);
  const TRef<IFiler> filer = OpenSettings("quillfen");
  filer->WriteFloat("size", 2);
  filer->WriteInt("units", 1);
  StoreSettings("quillfen", filer);
  // Known keys are changed where they stand, while size, although written first, is appended after
  // the last line break and so has no indentation. The comment, the root's attribute and the
  // encoding stay.
  EXPECT_EQ(ReadFileBytes(File()),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<!-- mine -->\n<settings extra=\"1\">\n  <units>1</units>\n  <other>x</other>\n"
            "<size>2</size></settings>\n");
}

// A missing settings file is the first start: defaults, and nothing said,
// whether its folder is there yet or not.
TEST_F(SettingsTest, TheFirstStartSaysNothing)
{
  // The order matters: opening in the first pass makes the folder, which gives the second pass a
  // folder without the file.
  for (const char* start : {"no folder", "a folder without the file"}) {
    SCOPED_TRACE(start);
    ::testing::internal::CaptureStderr();
    const TRef<IFiler> filer = OpenSettings("quillfen");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(filer->ReadInt("units", 7, false), 7);
  }
}

TEST_F(SettingsTest, UnusableFilesGiveDefaults)
{
  ASSERT_TRUE(DirCreate(Folder()));
  // The damaged and huge rows contain a readable size of 3, yet the default is expected, so
  // nothing is salvaged from a broken file. The binary row passes its length, 18, because the text
  // contains zero bytes that would otherwise end it early.
  const struct {
    const char* what;
    std::string content;
  } cases[] = {
      {"empty", ""},
      {"damaged", "<settings><size>3</size>"},
      {"binary", std::string("\x89PNG\r\n\x1A\n\0\0\0\rIHDR\xFF\xFE", 18)},
      {"another root", "<config><size>3</size></config>"},
      {"huge", "<settings><size>3</size><pad>" + std::string(12 << 20, 'x') + "</pad>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WriteFileBytes(File(), c.content);
    const TRef<IFiler> filer = OpenSettings("quillfen");
    EXPECT_EQ(filer->ReadFloat("size", 1, false), 1.0F);
    filer->WriteInt("units", 1);
    StoreSettings("quillfen", filer);
    // The store replaces the unusable content outright. The size read above leaves no element, as
    // its last argument is false.
    EXPECT_EQ(ReadFileBytes(File()), Declaration + "<settings><units>1</units></settings>\n");
  }
}

// Past 1 MiB a settings file is damaged, whatever it holds: it is not parsed.
TEST_F(SettingsTest, AFileOverOneMebibyteIsDamaged)
{
  ASSERT_TRUE(DirCreate(Folder()));
  const std::string head = Declaration + "<settings><units>1</units>";
  const std::string tail = "</settings>\n";
  // Pads with spaces before the closing tag, so the file is well-formed at either size and only
  // its length can decide the outcome.
  const auto padded = [&](std::size_t size) { return head + std::string(size - head.size() - tail.size(), ' ') + tail; };
  // The limit is inclusive: 1048576 bytes still read as units 1, and one byte more gives the
  // default 0.
  for (const auto& [size, units] : {std::pair{std::size_t{1} << 20, 1}, std::pair{(std::size_t{1} << 20) + 1, 0}}) {
    SCOPED_TRACE(size);
    WriteFileBytes(File(), padded(size));
    EXPECT_EQ(OpenSettings("quillfen")->ReadInt("units", 0, false), units);
  }
}

// A settings file that is a named pipe or a device, or a link to one, reads
// as missing without blocking, and a store leaves it as it is; a link to a
// regular file is followed both ways.
TEST_F(SettingsTest, OnlyARegularFileIsReadOrWritten)
{
  ASSERT_TRUE(DirCreate(Folder()));
  WriteFileBytes(FDir / "kept.xml", Declaration + "<settings><units>1</units></settings>\n");
  ASSERT_EQ(::mkfifo((FDir / "pipe").c_str(), 0644), 0);
  const struct {
    const char* name;
    std::string link;  // where settings.xml points; empty: it is the pipe itself
    int units;
  } cases[] = {
      {"a named pipe", "", 0},
      {"a link to a named pipe", FDir / "pipe", 0},
      {"a link to a device", "/dev/zero", 0},
      {"a link to a regular file", FDir / "kept.xml", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Removes the link or pipe of the previous case, not what a link points to. In the first pass
    // there is nothing to remove, which is no error.
    std::filesystem::remove(File());
    if (c.link.empty())
      ASSERT_EQ(::mkfifo(File().c_str(), 0644), 0);
    else
      ASSERT_EQ(::symlink(c.link.c_str(), File().c_str()), 0);
    // Opening a pipe that has no writer normally waits, and /dev/zero never comes to an end, so
    // the deadline is set before the settings are opened.
    const test::TDeadline deadline(10, c.name);
    const TRef<IFiler> filer = OpenSettings("quillfen");
    EXPECT_EQ(filer->ReadInt("units", 0, false), c.units);
    filer->WriteInt("units", 2);
    StoreSettings("quillfen", filer);
    struct stat info {};
    ASSERT_EQ(::lstat(File().c_str(), &info), 0);
    EXPECT_EQ(S_ISFIFO(info.st_mode), c.link.empty());
    EXPECT_EQ(S_ISLNK(info.st_mode), !c.link.empty());
  }
  // Only the last case could get here: its store went through the link and changed 1 to 2 in the
  // target.
  EXPECT_EQ(ReadFileBytes(FDir / "kept.xml"), Declaration + "<settings><units>2</units></settings>\n");
  struct stat info {};
  ASSERT_EQ(::stat((FDir / "pipe").c_str(), &info), 0);
  EXPECT_TRUE(S_ISFIFO(info.st_mode));
}

// A store that fails keeps the settings file that was there, leaves no
// temporary file and says nothing.
TEST_F(SettingsTest, FailedStoresLeaveThePreviousFile)
{
  using namespace test;
  const TFileWriteCalls real = RealWriteCalls();
  const struct {
    const char* name;
    TFileWriteCalls calls;
    TWriteFailure failure;
  } cases[] = {
      {"full disk", {real.CreateTemp, WriteFails, real.Sync, real.Rename}, {1, ENOSPC}},
      {"disk fills half-way", {real.CreateTemp, WriteFails, real.Sync, real.Rename}, {1, ENOSPC, true}},
      {"folder without write permission", {CreateFails, real.Write, real.Sync, real.Rename}, {1, EACCES}},
      {"device fails on sync", {real.CreateTemp, real.Write, SyncFails, real.Rename}, {1, EIO}},
      {"rename fails", {real.CreateTemp, real.Write, real.Sync, RenameFails}, {1, EXDEV}},
  };
  // One filer serves all the cases. The long source value set below is never stored, so every case
  // tries to write content that differs from the file.
  const TRef<IFiler> filer = OpenSettings("quillfen");
  filer->WriteInt("units", 1);
  StoreSettings("quillfen", filer);
  const std::string stored = ReadFileBytes(File());
  filer->WriteStr("source", std::string(50000, 'x'));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ::testing::internal::CaptureStderr();
    {
      // The inner scope ends the injection before the checks. StoreSettings must not pass the
      // error on, although SaveFileSafely throws for such failures.
      const TWriteInjection failing(c.calls, c.failure);
      EXPECT_NO_THROW(StoreSettings("quillfen", filer));
    }
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(ReadFileBytes(File()), stored);
    EXPECT_EQ(test::ListDir(Folder()), std::vector<std::string>{"settings.xml"});
  }
}

// The store makes the folder again, as opening does.
TEST_F(SettingsTest, ASettingsFolderRemovedBeforeTheStoreIsMadeAgain)
{
  const TRef<IFiler> filer = OpenSettings("quillfen");
  filer->WriteInt("units", 1);
  // The filer keeps its values in memory, so the store needs nothing from the folder that has
  // gone.
  std::filesystem::remove_all(Folder());
  EXPECT_NO_THROW(StoreSettings("quillfen", filer));
  EXPECT_EQ(ReadFileBytes(File()), Declaration + "<settings><units>1</units></settings>\n");
}

TEST_F(SettingsTest, UnusableFoldersAreSilentlyIgnored)
{
  // The settings file is a folder.
  ASSERT_TRUE(DirForce(File()));
  TRef<IFiler> filer = OpenSettings("quillfen");
  EXPECT_EQ(filer->ReadInt("units", 5, false), 5);
  filer->WriteInt("units", 1);
  StoreSettings("quillfen", filer);
  EXPECT_TRUE(DirExists(File()));

  // The home folder is a file, so no settings folder can be made.
  WriteFileBytes(FDir / "plain", "not a folder");
  // A path below a regular file cannot exist, so neither opening nor storing can make the folder.
  // The filer still works in memory and gives defaults.
  SetHome(FDir / "plain");
  filer = OpenSettings("quillfen");
  EXPECT_EQ(filer->ReadInt("units", 5, false), 5);
  filer->WriteInt("units", 1);
  StoreSettings("quillfen", filer);
  EXPECT_EQ(ReadFileBytes(FDir / "plain"), "not a folder");

  // A null filer is accepted and must simply not crash.
  StoreSettings("quillfen", nullptr);
}

}  // namespace
}  // namespace quillfen
