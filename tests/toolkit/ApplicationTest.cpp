// What becomes of an exception that escapes an event handler.
#include "toolkit/Application.h"

#include "tests/support/Widgets.h"
#include "toolkit/Abort.h"

#include <QCoreApplication>
#include <QEvent>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdexcept>

namespace quillfen {
namespace {

// An object whose event handler throws what it is told to.
class TThrower : public QObject {
public:
  explicit TThrower(std::function<void()> Throw) : FThrow(std::move(Throw)) {}

  // Throws for User events alone, so other events that Qt sends to the object do no harm.
  bool event(QEvent* Event) override
  {
    if (Event->type() == QEvent::User)
      FThrow();
    return QObject::event(Event);
  }

private:
  std::function<void()> FThrow;
};

// sendEvent runs the handler before it returns, so whatever the application does about an
// exception is done when Deliver ends.
void Deliver(std::function<void()> thrower)
{
  TThrower target(std::move(thrower));
  QEvent event(QEvent::User);
  QCoreApplication::sendEvent(&target, &event);
}

TEST(Application, AnEscapedErrorShowsTheReportWithOkAndCancel)
{
  test::TBoxRecorder boxes(mrOK);
  Deliver([] { throw std::runtime_error("Cannot write file \"/p/icon.png\": No space left on device"); });
  ASSERT_EQ(boxes.Boxes.size(), 1u);
  const TMessageBox& box = boxes.Boxes.front();
  EXPECT_EQ(box.Type, mtError);
  EXPECT_EQ(box.Title, "Error");
  EXPECT_TRUE(box.WithCancel);
  EXPECT_EQ(box.Text, "Cannot write file \"/p/icon.png\": No space left on device\n\n"
                      "Press OK to ignore and risk data corruption.\nPress Cancel to kill the program.");
  // OK carries on: the next event is delivered as usual.
  Deliver([] {});
  // Still the one box from the first event.
  EXPECT_EQ(boxes.Boxes.size(), 1u);
}

TEST(Application, EAbortIsDiscardedSilently)
{
  // The recorder is here to prove that no box was asked for.
  test::TBoxRecorder boxes;
  Deliver([] { throw EAbort(); });
  EXPECT_TRUE(boxes.Boxes.empty());
  EXPECT_STREQ(EAbort().what(), "Operation aborted");
}

TEST(ApplicationDeathTest, CancelEndsTheProgramAtOnce)
{
  // Runs the child as a fresh start of the test program instead of a bare fork, which is
  // unreliable once threads exist.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The block runs in the child process. Were Deliver to return after Cancel, the text would reach
  // stderr and fail the matcher, even if the exit code were right.
  EXPECT_EXIT(
      {
        test::TBoxRecorder boxes(mrCancel);
        Deliver([] { throw std::runtime_error("boom"); });
        std::fputs("still running", stderr);
      },
      ::testing::ExitedWithCode(EXIT_FAILURE), ::testing::Not(::testing::HasSubstr("still running")));
}

}  // namespace
}  // namespace quillfen
