// The window helpers on the offscreen platform: colour scaling with float
// factors, vertical alignment, the band behind the button row, and the
// message boxes and input check, observed through the message box seam.
#include "toolkit/WindowHelpers.h"

#include "tests/support/Widgets.h"
#include "toolkit/Abort.h"
#include "toolkit/Form.h"
#include "toolkit/Shape.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

namespace quillfen {
namespace {

using test::PixelAt;
using test::Render;
using test::TBoxRecorder;

// Works on a copy of the palette and sets it back, so the other colours stay. Without the
// automatic fill a child widget would not paint its background, and the rendered test would see
// the parent through it.
void SetBackground(QWidget& widget, const QColor& colour)
{
  QPalette palette = widget.palette();
  palette.setColor(QPalette::Window, colour);
  widget.setPalette(palette);
  widget.setAutoFillBackground(true);
}

// The factors are the floats nearest 0.9 and 0.97, so the products fall just
// below or above the decimal ones and never on a half.
TEST(ScaleColor, EachChannelByTheFloatFactor)
{
  struct TCase {
    float Factor;
    TColor Channel;
    TColor Expected;
  };
  // 255 x 0.9 is 229.5 in decimal, but the float lies just below 0.9 and the product rounds down
  // to 229. The float for 0.97 lies just above, so 50 gives slightly more than 48.5 and rounds up
  // to 49.
  const TCase cases[] = {
      {0.9f, 255, 229}, {0.9f, 235, 211}, {0.9f, 15, 13},   {0.9f, 128, 115}, {0.9f, 0, 0},
      {0.97f, 255, 247}, {0.97f, 250, 243}, {0.97f, 50, 49}, {0.97f, 1, 1},
  };
  // Puts the channel under test in the red, green and blue byte in turn.
  for (const TCase& c : cases)
    for (const int shift : {0, 8, 16}) {
      SCOPED_TRACE(std::to_string(c.Factor) + " x " + std::to_string(c.Channel) + " at bit " + std::to_string(shift));
      // The other channels hold values whose products are known too, so a
      // leak between channels shows.
      const TColor others = RGBToColor(100, 100, 100) & ~(TColor{0xFF} << shift);
      const TColor scaledOthers = c.Factor == 0.9f ? RGBToColor(90, 90, 90) : RGBToColor(97, 97, 97);
      // Shifts bind tighter than the bitwise or, so the channel is moved into its byte before it
      // joins the other two.
      EXPECT_EQ(ScaleColor(others | c.Channel << shift, c.Factor),
                (scaledOthers & ~(TColor{0xFF} << shift)) | c.Expected << shift);
    }
}

TEST(ScaleColor, TopByteIsAlwaysZero)
{
  EXPECT_EQ(ScaleColor(0x12FFFFFF, 0.9f), RGBToColor(229, 229, 229));
  // The low byte is red: 255 x 0.97 = 247.35, which gives 247, and the 0x7F on top is dropped.
  EXPECT_EQ(ScaleColor(0x7F0000FF, 0.97f), RGBToColor(247, 0, 0));

  // A system colour reference is resolved through the palette first.
  const QColor shadow = ToQColor(clBtnShadow);
  // Widening the float to double keeps its small distance from 0.9. Multiplying by the double 0.9
  // could round a product near a half the other way.
  const auto scaled = [](int channel) { return static_cast<std::uint8_t>(std::nearbyint(channel * double(0.9f))); };
  const TColor result = ScaleColor(clBtnShadow, 0.9f);
  EXPECT_EQ(result >> 24, 0u);
  EXPECT_EQ(result, RGBToColor(scaled(shadow.red()), scaled(shadow.green()), scaled(shadow.blue())));
}

TEST(WindowHelpers, DefaultColorIsThePaletteBackground)
{
  QWidget widget;
  SetBackground(widget, QColor(200, 100, 50));
  EXPECT_EQ(DefaultColor(widget), RGBToColor(200, 100, 50));
}

// -9 div 2 is -4: truncation toward zero, not floor.
TEST(CenterVertically, LinesUpTheMiddles)
{
  struct TCase {
    int AnchorHeight;
    int ControlHeight;
    int ExpectedTop;
  };
  QWidget parent;
  QWidget anchor(&parent);
  QWidget control(&parent);
  // The top is 100 plus half the difference in height. For 27 and 32 that is -5 / 2 = -2, so 98;
  // for 27 and 28 it is -1 / 2 = 0, so 100, where flooring would give 99.
  for (const TCase c : {TCase{27, 32, 98}, {27, 18, 104}, {27, 27, 100}, {27, 28, 100}, {27, 26, 100}, {10, 40, 85}}) {
    SCOPED_TRACE(std::to_string(c.ControlHeight) + " against " + std::to_string(c.AnchorHeight));
    anchor.setGeometry(40, 100, 60, c.AnchorHeight);
    // Set again for each case because the control is reused. Left 7 and width 33 must come through
    // unchanged: only the top may move.
    control.setGeometry(7, 3, 33, c.ControlHeight);
    CenterVertically(anchor, control);
    EXPECT_EQ(control.geometry(), QRect(7, c.ExpectedTop, 33, c.ControlHeight));
    EXPECT_EQ(anchor.geometry(), QRect(40, 100, 60, c.AnchorHeight));
  }
}

// Returns null for two or more shapes as well as for none, so a second band also fails the
// callers' checks. Shapes nested deeper in the form don't count.
TShape* OnlyShape(const QWidget& form)
{
  const QList<TShape*> shapes = form.findChildren<TShape*>(Qt::FindDirectChildrenOnly);
  return shapes.size() == 1 ? shapes.front() : nullptr;
}

TEST(FitToButtons, SizesTheClientAreaAndPutsABandBehindTheButtons)
{
  // A fixed dialog has its minimum and maximum size tied together, so the new size has to get past
  // those limits too.
  for (const bool fixed : {false, true}) {
    SCOPED_TRACE(fixed ? "fixed size" : "resizable");
    TForm form;
    form.resize(300, 200);
    form.SetFixedDialog(fixed);
    SetBackground(form, QColor(200, 100, 50));
    auto* button = new QPushButton("Quit", &form);
    button->setGeometry(517, 344, 75, 25);
    FitToButtons(form, *button);

    // The button ends at 517 + 75 = 592 and 344 + 25 = 369. A margin of 8 on both sides gives 600
    // by 377.
    EXPECT_EQ(form.size(), QSize(600, 377));
    if (fixed) {
      EXPECT_EQ(form.maximumSize(), form.minimumSize());
    }
    TShape* band = OnlyShape(form);
    ASSERT_NE(band, nullptr);
    // The band starts 8 above the button, 344 - 8 = 336. It runs from -1 to 601 and down to 379,
    // which puts its outline outside the client area on the left, right and bottom, so only the
    // top line shows.
    EXPECT_EQ(band->geometry(), QRect(-1, 336, 602, 43));
    EXPECT_EQ(band->PenColor(), ScaleColor(DefaultColor(form), 0.9f));
    EXPECT_EQ(band->PenColor(), RGBToColor(180, 90, 45));
    // 200, 100 and 50 times 0.97 are 194, 97 and just over 48.5, which rounds to 49.
    EXPECT_EQ(band->BrushColor(), RGBToColor(194, 97, 49));
    // The top edge is left out: with top and bottom both anchored the band would grow in height
    // with the window.
    EXPECT_EQ(band->Anchors(), Qt::LeftEdge | Qt::RightEdge | Qt::BottomEdge);
    EXPECT_EQ(band->parentWidget(), &form);
    EXPECT_FALSE(band->isHidden());
    // Stacking order is child order: the band comes before (below) the button.
    EXPECT_LT(form.children().indexOf(band), form.children().indexOf(button));
    const std::vector<QObject*> components = form.Components();
    EXPECT_NE(std::find(components.begin(), components.end(), band), components.end());
  }
}

// Rendered: the band's top line and fill show, and a control that was on the
// form before the band was made is drawn over it.
TEST(FitToButtons, BandIsDrawnBelowTheControls)
{
  TForm form;
  SetBackground(form, QColor(200, 100, 50));
  // A plain filled widget stands in for the button, because its pixels don't depend on the widget
  // style.
  auto* button = new QWidget(&form);
  SetBackground(*button, QColor(0, 255, 0));
  button->setGeometry(517, 344, 75, 25);
  FitToButtons(form, *button);
  form.show();

  const QImage image = Render(form);
  // Row 335 is the last above the band and 336 is its outline, which must reach both outer
  // columns, 0 and 599.
  EXPECT_EQ(PixelAt(image, 50, 335), QColor(200, 100, 50));
  EXPECT_EQ(PixelAt(image, 50, 336), QColor(180, 90, 45));
  EXPECT_EQ(PixelAt(image, 0, 336), QColor(180, 90, 45));
  EXPECT_EQ(PixelAt(image, 599, 336), QColor(180, 90, 45));
  // The outer columns show the fill below the top line, and so does 376, the last row: no side or
  // bottom outline is in view.
  EXPECT_EQ(PixelAt(image, 0, 350), QColor(194, 97, 49));
  EXPECT_EQ(PixelAt(image, 599, 376), QColor(194, 97, 49));
  // The button's first and last pixels: 517 + 75 - 1 = 591 and 344 + 25 - 1 = 368.
  EXPECT_EQ(PixelAt(image, 517, 344), QColor(0, 255, 0));
  EXPECT_EQ(PixelAt(image, 591, 368), QColor(0, 255, 0));
}

TEST(FitToButtons, BandFollowsTheBottomAndRightEdges)
{
  TForm form;
  auto* button = new QPushButton("Quit", &form);
  button->setGeometry(517, 344, 75, 25);
  FitToButtons(form, *button);
  form.show();
  TShape* band = OnlyShape(form);
  ASSERT_NE(band, nullptr);
  EXPECT_EQ(band->geometry(), QRect(-1, 336, 602, 43));

  form.resize(700, 420);
  QCoreApplication::processEvents();
  ASSERT_EQ(form.size(), QSize(700, 420));
  // The height grew by 420 - 377 = 43, so the top moves from 336 to 379. The width stays two more
  // than the window's.
  EXPECT_EQ(band->geometry(), QRect(-1, 379, 702, 43));

  form.resize(500, 300);
  QCoreApplication::processEvents();
  // Shrinking below the fitted size works alike: 336 - 77 = 259, with the height still 43.
  EXPECT_EQ(band->geometry(), QRect(-1, 259, 502, 43));
}

TEST(WindowHelpers, ShowErrorAndShowInformation)
{
  struct TCase {
    void (*Show)(const std::string&);
    TMsgDlgType Type;
    const char* Title;
  };
  for (const TCase& c : {TCase{ShowError, mtError, "Error"}, TCase{ShowInformation, mtInformation, "Information"}}) {
    SCOPED_TRACE(c.Title);
    TBoxRecorder boxes;
    c.Show("Resize and copy completed");
    ASSERT_EQ(boxes.Boxes.size(), 1u);
    EXPECT_EQ(boxes.Boxes[0].Type, c.Type);
    EXPECT_EQ(boxes.Boxes[0].Title, c.Title);
    EXPECT_EQ(boxes.Boxes[0].Text, "Resize and copy completed");
    EXPECT_FALSE(boxes.Boxes[0].WithCancel);
  }
}

TEST(WindowHelpers, ShowQuestionIsTrueOnlyForYes)
{
  // OK is among the answers to make sure that agreement by another button isn't taken for Yes.
  for (const TModalResult answer : {mrYes, mrNo, mrOK, mrCancel}) {
    TBoxRecorder boxes(answer);
    EXPECT_EQ(ShowQuestion("Make the folders?"), answer == mrYes);
    ASSERT_EQ(boxes.Boxes.size(), 1u);
    EXPECT_EQ(boxes.Boxes[0].Type, mtConfirmation);
    EXPECT_EQ(boxes.Boxes[0].Title, "Confirmation");
    EXPECT_EQ(boxes.Boxes[0].Text, "Make the folders?");
  }
}

// A shown window with two edits; the first has the focus.
class CheckInputTest : public testing::Test {
protected:
  // The members are initialised before this body runs, in the order of their declaration. Window
  // has to stay ahead of the two edits, which take it as parent and are deleted by it.
  CheckInputTest()
  {
    Window.resize(200, 100);
    Other->setGeometry(10, 10, 80, 24);
    Edit->setGeometry(10, 50, 80, 24);
    Window.show();
    // focusWidget() gives the child that last took the focus within its window, so the tests don't
    // need the window to be active.
    Other->setFocus();
  }

  QWidget Window;
  QLineEdit* Other = new QLineEdit(&Window);
  QLineEdit* Edit = new QLineEdit(&Window);
  TBoxRecorder Boxes;
};

TEST_F(CheckInputTest, PassedConditionDoesNothing)
{
  CheckInput(*Edit, "Enter a size", true);
  EXPECT_TRUE(Boxes.Boxes.empty());
  EXPECT_EQ(Window.focusWidget(), Other);
}

TEST_F(CheckInputTest, FailedConditionFocusesReportsOnceAndAborts)
{
  bool after = false;
  // Plays the part of an event handler: the flag after the check shows whether the code behind a
  // failed check still ran.
  const auto handler = [&] {
    CheckInput(*Edit, "Enter a size", false);
    after = true;
  };
  try {
    handler();
    ADD_FAILURE() << "no EAbort";
  } catch (const EAbort& abort) {
    EXPECT_STREQ(abort.what(), "Operation aborted");
  }
  EXPECT_FALSE(after);
  EXPECT_EQ(Window.focusWidget(), Edit);
  ASSERT_EQ(Boxes.Boxes.size(), 1u);
  EXPECT_EQ(Boxes.Boxes[0].Type, mtError);
  EXPECT_EQ(Boxes.Boxes[0].Title, "Error");
  EXPECT_EQ(Boxes.Boxes[0].Text, "Enter a size");
  EXPECT_FALSE(Boxes.Boxes[0].WithCancel);
}

TEST_F(CheckInputTest, DisabledOrHiddenControlIsPassedOver)
{
  // The first pass has the edit disabled but visible, the second enabled but hidden. Either state
  // is enough to skip the check, although its condition is false.
  for (const bool disable : {true, false}) {
    SCOPED_TRACE(disable ? "disabled" : "hidden");
    Edit->setEnabled(!disable);
    Edit->setVisible(disable);
    EXPECT_NO_THROW(CheckInput(*Edit, "Enter a size", false));
    EXPECT_TRUE(Boxes.Boxes.empty());
    EXPECT_EQ(Window.focusWidget(), Other);
  }
}

// An object whose event handler checks its input, as the window's do.
class TCheckingHandler : public QObject {
public:
  explicit TCheckingHandler(QWidget& Control) : FControl(Control) {}
  bool Finished = false;

protected:
  // Only a User event runs the check; the rest go to QObject as usual. When the check aborts, the
  // exception leaves this method and Finished stays false.
  bool event(QEvent* Event) override
  {
    if (Event->type() != QEvent::User)
      return QObject::event(Event);
    CheckInput(FControl, "Enter a size", false);
    Finished = true;
    return true;
  }

private:
  // Only a reference, so the control has to outlive the handler.
  QWidget& FControl;
};

// Inside an event handler the abort ends the handler and the application
// drops it: the one box is the check's, with no report after it.
TEST_F(CheckInputTest, AbortInAnEventHandlerShowsNoSecondBox)
{
  TCheckingHandler handler(*Edit);
  QEvent event(QEvent::User);
  // sendEvent delivers at once, on this call stack, so the outcome can be checked on the next
  // line. The exception must not come out of this call, or the test would fail.
  QCoreApplication::sendEvent(&handler, &event);
  EXPECT_FALSE(handler.Finished);
  ASSERT_EQ(Boxes.Boxes.size(), 1u);
  EXPECT_EQ(Boxes.Boxes[0].Text, "Enter a size");
}

}  // namespace
}  // namespace quillfen
