// Two runs on one folder take turns: the second waits, bounded, for the
// first to let go.
#include "files/FolderLock.h"

#include "files/FileUtils.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <thread>

namespace quillfen {
namespace {

using namespace std::chrono_literals;

// Takes the lock on one folder three times: held, refused at once with a zero wait, then gained
// after another thread lets go.
TEST(FolderLock, ASecondHolderWaitsForTheFirstOrGivesUpNamingTheFolder)
{
  test::TTempDir dir;
  // Optional, so that the thread can release the lock by reset() before the scope ends.
  std::optional<TFolderLock> first(std::in_place, dir.Path());
  ASSERT_TRUE(first->Held());
  int waited = 0;
  try {
    TFolderLock second(dir.Path(), 0ms, [&] { ++waited; });
    FAIL() << "locked twice";
  } catch (const EInOutError& error) {
    EXPECT_NE(std::string(error.what()).find("Another run of the tool is still writing to \"" + dir.Path() + "\""),
              std::string::npos)
        << error.what();
  }
  std::thread release([&] {
    std::this_thread::sleep_for(100ms);
    first.reset();
  });
  const TFolderLock third(dir.Path(), 10s, [&] { ++waited; });
  release.join();
  EXPECT_TRUE(third.Held());
  // Both later attempts share the counter: one notice in all, not one per retry.
  EXPECT_EQ(waited, 1);
  EXPECT_THROW(TFolderLock(dir / "missing"), EInOutError);
}

}  // namespace
}  // namespace quillfen
