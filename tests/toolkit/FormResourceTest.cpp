// Window resources read into live components and written back from them.
#include "toolkit/FormReader.h"
#include "toolkit/FormWriter.h"

#include "controls/AlphaImage.h"
#include "controls/ControlClasses.h"
#include "files/Persistent.h"
#include "tests/support/PngFixtures.h"
#include "toolkit/ComponentClasses.h"
#include "toolkit/Form.h"
#include "toolkit/StdControls.h"

#include <QApplication>
#include <QPalette>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>

namespace quillfen::resources {
// The first test below spells out what this stream holds, so a change to it has to be matched
// there: the window's title and size, three components in order, and the values of their
// properties.
extern const std::string_view ProbeForm;
}

namespace quillfen {

// A component that records what the reader does to it and when.
class TProbe : public QWidget, public TLoadable {
  Q_OBJECT
  Q_PROPERTY(int Count READ Count WRITE SetCount)

public:
  // Strong focus puts a probe in reach of the Tab key. The tab order test depends on it, because
  // its walk passes over widgets with no focus policy.
  explicit TProbe(QWidget* Parent) : QWidget(Parent) { setFocusPolicy(Qt::StrongFocus); }

  [[nodiscard]] int Count() const { return FCount; }
  void SetCount(int Value)
  {
    FCount = Value;
    // The entry starts with the object's name, so the reader has to set the name before it sets
    // Count. The suffix records whether the value arrived while loading was still under way.
    Log().push_back(objectName().toStdString() + " Count" + (Loading() ? " while loading" : ""));
  }
  void Loaded() override
  {
    TLoadable::Loaded();
    Log().push_back(objectName().toStdString() + " Loaded");
  }

  // One log serves all the probes, which is what lets a test see the order of calls across
  // components. SetUp empties it, otherwise entries from an earlier test in the same process would
  // remain.
  static std::vector<std::string>& Log()
  {
    static std::vector<std::string> log;
    return log;
  }

private:
  int FCount = 0;
};

namespace {

class FormResourceTest : public ::testing::Test {
protected:
  // Runs once before the first test of the suite. A stream names classes by text, so TProbe and
  // the controls must be registered before a stream that uses them is read.
  static void SetUpTestSuite()
  {
    RegisterControlClasses();
    RegisterComponentClass("TProbe", [](QWidget* parent) { return new TProbe(parent); });
  }
  void SetUp() override { TProbe::Log().clear(); }
};

// Searches the children at any depth. It also finds nothing when the name exists on an object of a
// class other than T, and the exception then fails the test before a null pointer can be used.
template <typename T>
T& Child(QWidget& root, const char* name)
{
  T* child = root.findChild<T*>(name);
  if (child == nullptr)
    throw std::runtime_error(std::string("no component ") + name);
  return *child;
}

TEST_F(FormResourceTest, CreatesComponentsInOrderAndLoadsThemOnceAtTheEnd)
{
  TForm form;
  ReadComponentResource(form, resources::ProbeForm);

  EXPECT_EQ(form.objectName(), "ProbeForm");
  // The three escaped bytes are the UTF-8 form of an en dash, so a title decoded one byte at a
  // time would differ.
  EXPECT_EQ(form.windowTitle(), QString::fromUtf8("Probe \xE2\x80\x93 window"));
  EXPECT_EQ(form.size(), QSize(300, 200));
  std::vector<std::string> names;
  for (QObject* component : form.Components())
    names.push_back(component->objectName().toStdString());
  EXPECT_EQ(names, (std::vector<std::string>{"First", "Picture", "Second"}));

  auto& first = Child<TProbe>(form, "First");
  EXPECT_EQ(first.geometry(), QRect(10, 20, 30, 40));
  EXPECT_EQ(first.Count(), 3);
  // -70000 lies below -32768, the least value of a 16-bit integer, so this catches a reader that
  // narrows numbers.
  EXPECT_EQ(Child<TProbe>(form, "Second").Count(), -70000);
  EXPECT_FALSE(first.Loading());
  // Both Count entries stand before the first Loaded. A component may therefore rely on its
  // siblings' properties being set when its own Loaded runs.
  EXPECT_EQ(TProbe::Log(), (std::vector<std::string>{"First Count while loading", "Second Count while loading",
                                                     "First Loaded", "Second Loaded"}));

  auto& picture = Child<TAlphaImage>(form, "Picture");
  EXPECT_EQ(picture.toolTip(), "A picture with a hint");
  EXPECT_TRUE(picture.Stretch());
  EXPECT_EQ(picture.CheckerSize(), 4);
  // The tile is two checks wide and two high: 2 x 4 = 8.
  EXPECT_EQ(picture.CheckerTile().size(), QSize(8, 8));  // built by Loaded
  ASSERT_EQ(picture.Image().Width(), 2);
  // Channels stand in the order blue, green, red, alpha: the first pixel is opaque red, the second
  // blue at about half opacity.
  EXPECT_EQ(picture.Image().Data()[0], (TBGRAPixel{0, 0, 255, 255}));
  EXPECT_EQ(picture.Image().Data()[1], (TBGRAPixel{255, 0, 0, 128}));
}

TEST_F(FormResourceTest, TabOrderFollowsTheStoredNumbers)
{
  const auto probe = [](const char* name, int order) {
    return TComponentNode{"TProbe", name, {{"TabOrder", TStreamValue::Int(order)}}, {}};
  };
  TForm form;
  // C asks for place 2 when only A has been created before it. Without the stored numbers the walk
  // would follow creation and give ACB.
  ReadComponentResource(form, WriteComponentStream({"TForm", "F", {}, {probe("A", 0), probe("C", 2), probe("B", 1)}}));
  // Created A, C, B; focus moves A, B, C. Widgets that take no focus are passed over.
  std::string order;
  // The focus chain is a ring, so stepping past widgets without focus comes round to a probe again
  // and the inner loop ends.
  QWidget* widget = &Child<TProbe>(form, "A");
  for (int i = 0; i < 3; ++i, widget = widget->nextInFocusChain()) {
    while (widget->focusPolicy() == Qt::NoFocus)
      widget = widget->nextInFocusChain();
    order += widget->objectName().toStdString();
  }
  EXPECT_EQ(order, "ABC");
}

TEST_F(FormResourceTest, UnknownClassesAndPropertiesAreErrors)
{
  // In order: an unknown class, an unknown property of the window itself, an unknown part below a
  // known property, and a known property given a value of the wrong type.
  const TComponentNode cases[] = {
      {"TForm", "F", {}, {{"TNoSuchClass", "X", {}, {}}}},
      {"TForm", "F", {{"NoSuchProperty", TStreamValue::Int(1)}}, {}},
      {"TForm", "F", {}, {{"TAlphaImage", "I", {{"Image.Nothing", TStreamValue::Binary("x")}}, {}}}},
      {"TForm", "F", {}, {{"TAlphaImage", "I", {{"Left", TStreamValue::Str("ten")}}, {}}}},
  };
  for (const TComponentNode& node : cases) {
    SCOPED_TRACE(WriteComponentStream(node));
    // A new form for each case, so that components made before one failure can't affect the next.
    TForm form;
    EXPECT_THROW(ReadComponentResource(form, WriteComponentStream(node)), EResourceError);
  }
}

// A text colour set in the resource stays when the application's palette
// changes, as it must on a picture with fixed colours.
TEST_F(FormResourceTest, FontColorKeepsTheTextColour)
{
  // The suite's set-up doesn't make this call, and the stream below names TLabel.
  RegisterToolkitClasses();
  const auto label = [](const char* name, TStreamValue color) {
    return TComponentNode{"TLabel", name, {{"Font.Color", std::move(color)}}, {}};
  };
  TForm form;
  // In the number the low byte is red: 0x203040 means red 0x40, green 0x30, blue 0x20.
  ReadComponentResource(form, WriteComponentStream({"TForm", "F", {},
                                                    {label("Named", TStreamValue::Ident("clBlack")),
                                                     label("Number", TStreamValue::Int(0x203040))}}));
  const QPalette saved = QApplication::palette();
  // With a window colour this dark Qt picks light text, so a label that merely followed the
  // application would fail the checks below. The palette is shared by the whole process and is put
  // back afterwards.
  QApplication::setPalette(QPalette(Qt::white, QColor(40, 40, 40)));
  EXPECT_EQ(Child<QLabel>(form, "Named").palette().color(QPalette::WindowText), QColor(0, 0, 0));
  EXPECT_EQ(Child<QLabel>(form, "Number").palette().color(QPalette::WindowText), QColor(0x40, 0x30, 0x20));
  QApplication::setPalette(saved);

  // An unknown colour name and a value of the wrong type must both be refused.
  for (const TStreamValue& wrong : {TStreamValue::Ident("clNoSuchColour"), TStreamValue::Str("black")}) {
    TForm other;
    EXPECT_THROW(ReadComponentResource(other, WriteComponentStream({"TForm", "F", {}, {label("L", wrong)}})),
                 EResourceError);
  }
}

TEST_F(FormResourceTest, ABitmapIsStoredOnlyWhenItHasPixels)
{
  QWidget parent;
  TAlphaImage image(&parent);
  image.setObjectName("Logo");
  image.setGeometry(8, 0, 113, 113);
  image.SetStretch(true);
  EXPECT_EQ(WriteComponentNode(image).Find("Image.Data"), nullptr);

  image.SetImage(test::MakePhotoLike(96, 96));
  const std::string stream = WriteComponentResource(image);
  const TComponentNode node = ReadComponentStream(stream);
  const TStreamValue* data = node.Find("Image.Data");
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(data->Type, vaBinary);
  EXPECT_EQ(data->Text.substr(0, 8), "\x89PNG\r\n\x1a\n");
  EXPECT_EQ(node.Find("Width")->Integer, 113);
  // A true boolean has no separate value in the stream: the type itself says it.
  EXPECT_EQ(node.Find("Stretch")->Type, vaTrue);

  // Created without a parent, so the unique_ptr is the owner.
  std::unique_ptr<QObject> copy(CreateComponent(node, nullptr));
  auto* loaded = qobject_cast<TAlphaImage*>(copy.get());
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->geometry(), QRect(8, 0, 113, 113));
  EXPECT_TRUE(loaded->Stretch());
  // The counts must agree before the pixels are compared, since std::equal reads 96 x 96 = 9216
  // pixels from both images.
  ASSERT_EQ(loaded->Image().PixelCount(), image.Image().PixelCount());
  EXPECT_TRUE(std::equal(loaded->Image().Data(), loaded->Image().Data() + 96 * 96, image.Image().Data()));
}

}  // namespace
}  // namespace quillfen

#include "FormResourceTest.moc"
