// TPlatformLayout on a live form: the switch to Linux after reading a window
// resource, saving the controls' geometry as XML text, applying a layout
// text (good, partial and damaged), and the cases where nothing may happen.
#include "layout/PlatformLayout.h"

#include "toolkit/ComponentClasses.h"
#include "toolkit/Form.h"
#include "toolkit/FormReader.h"
#include "toolkit/FormWriter.h"
#include "toolkit/ResourceText.h"

#include <QLabel>
#include <QWidget>
#include <climits>
#include <fstream>
#include <algorithm>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <sstream>

// Readable failures: QString as its text.
inline void PrintTo(const QString& Text, std::ostream* Out) { *Out << '"' << Text.toStdString() << '"'; }

namespace quillfen::resources {
// Moves a layout component between platforms and compares control rectangles and stored line lists
// before and after. Most cases build a fresh TLayoutForm and call SetPlatform, which first stores
// the current geometry under the platform being left and then applies the list of the platform
// being entered. A list meant to be applied therefore has to be set before the switch that reads
// it. The later tests cover list indexes, streaming of the properties, and the text stored in the
// main window's resource.
extern const std::string_view LayoutForm;
}

namespace quillfen {
namespace {

class PlatformLayoutTest : public ::testing::Test {
protected:
  // Runs once before the first test of the suite, because reading a window resource creates
  // components by class name and needs the names registered by then. Both factories give the new
  // object its Qt parent, which deletes it.
  static void SetUpTestSuite()
  {
    RegisterLayoutClasses();
    RegisterComponentClass("TTestControl", [](QWidget* parent) { return new QWidget(parent); });
    // A plain QObject has no geometry, so this class stands for a component that is not a control.
    RegisterComponentClass("TTestDialog", [](QWidget* parent) { return new QObject(parent); });
  }
};

// Splits text into the list form that the layout properties use. A closing newline makes split
// return an extra empty string, which is dropped: "a\nb\n" gives a and b. Empty text splits into
// one empty string and so ends as an empty list. Only one such string is removed, so further blank
// lines at the end would stay.
QStringList Lines(const char* text)
{
  QStringList lines = QString::fromUtf8(text).split('\n');
  if (lines.back().isEmpty())
    lines.pop_back();
  return lines;
}

// A form as a window resource leaves it: a panel with a label inside, an
// edit, an unnamed control, a non-visual component and the layout component.
struct TLayoutForm {
  // The order of the Add calls matters: the saved text is expected to list Panel, Inner and Edit
  // in this order. Inner sits in Panel, so its 5, 6 is relative to Panel and is saved that way.
  // The unnamed control and the Dialog object are there to show that neither gets an item.
  TLayoutForm()
  {
    Panel = Add(new QWidget(&Form), "Panel", {10, 10, 200, 100});
    Inner = Add(new QLabel(Panel), "Inner", {5, 6, 7, 8});
    Edit = Add(new QWidget(&Form), "Edit", {20, 30, 40, 50});
    Unnamed = Add(new QWidget(&Form), "", {1, 1, 1, 1});
    Form.AddComponent(new QObject(&Form));
    Form.Components().back()->setObjectName("Dialog");
    Layout = new TPlatformLayout(&Form);
    Layout->setObjectName("Platform");
    Form.AddComponent(Layout);
  }

  // Registers the control with the form as well as naming and placing it. The Qt parent was set by
  // the caller and may be another control, as for Inner.
  QWidget* Add(QWidget* control, const char* name, QRect geometry)
  {
    control->setObjectName(name);
    control->setGeometry(geometry);
    Form.AddComponent(control);
    return control;
  }

  // Takes all four rectangles at once, so one comparison also shows that no other control moved.
  // "Unnamed" is only a key of this map; that control's object name is empty.
  [[nodiscard]] std::map<QString, QRect> Geometry() const
  {
    return {{"Panel", Panel->geometry()}, {"Inner", Inner->geometry()}, {"Edit", Edit->geometry()},
            {"Unnamed", Unnamed->geometry()}};
  }

  // Owns the controls below through Qt parentage, Inner by way of Panel, so the raw pointers are
  // valid as long as the fixture lives and must not be deleted separately.
  TForm Form;
  QWidget* Panel;
  QWidget* Inner;
  QWidget* Edit;
  QWidget* Unnamed;
  TPlatformLayout* Layout;
};

TEST_F(PlatformLayoutTest, AfterLoadingTheLinuxLayoutIsApplied)
{
  TForm form;
  ReadComponentResource(form, resources::LayoutForm);
  auto* layout = form.findChild<TPlatformLayout*>("Platform");
  ASSERT_NE(layout, nullptr);
  EXPECT_FALSE(layout->Loading());
  EXPECT_EQ(layout->Platform(), pfLinux);
  EXPECT_EQ(form.findChild<QWidget*>("Moved")->geometry(), QRect(10, 20, 30, 40));
  EXPECT_EQ(form.findChild<QWidget*>("Kept")->geometry(), QRect(5, 6, 7, 8));
  // The resource's pfWindows was replaced without saving anything under it.
  EXPECT_TRUE(layout->LayoutWindows().isEmpty());
  EXPECT_EQ(layout->LayoutLinux().size(), 12);
}

TEST_F(PlatformLayoutTest, LeavingAPlatformSavesItsGeometryAsXmlText)
{
  TLayoutForm fixture;
  fixture.Layout->SetPlatform(pfLinux);
  // Set after Linux was entered, so this line is not applied. It is there to be overwritten, which
  // shows that leaving replaces the whole list and does not append to it.
  fixture.Layout->SetLayoutLinux({"replaced"});
  const auto before = fixture.Geometry();

  fixture.Layout->SetPlatform(pfWindows);

  EXPECT_EQ(fixture.Layout->LayoutLinux(), Lines(R"(<?xml version="1.0" encoding="UTF-8"?>
<items>
  <item name="Panel">
    <left>10</left>
    <top>10</top>
    <width>200</width>
    <height>100</height>
  </item>
  <item name="Inner">
    <left>5</left>
    <top>6</top>
    <width>7</width>
    <height>8</height>
  </item>
  <item name="Edit">
    <left>20</left>
    <top>30</top>
    <width>40</width>
    <height>50</height>
  </item>
</items>
)"));
  // Entering Windows with an empty list leaves that list empty and moves nothing.
  EXPECT_TRUE(fixture.Layout->LayoutWindows().isEmpty());
  EXPECT_EQ(fixture.Geometry(), before);
}

TEST_F(PlatformLayoutTest, ReturningToAPlatformRestoresItsGeometry)
{
  TLayoutForm fixture;
  fixture.Layout->SetPlatform(pfLinux);
  fixture.Layout->SetPlatform(pfWindows);
  const auto saved = fixture.Geometry();
  // Moved while Windows is current, so the next switch has to save these rectangles under Windows
  // before it puts the Linux ones back.
  fixture.Edit->setGeometry(0, 0, 1, 1);
  fixture.Inner->setGeometry(2, 2, 3, 3);

  fixture.Layout->SetPlatform(pfLinux);
  EXPECT_EQ(fixture.Geometry(), saved);
  // Three named controls at six lines each, plus the declaration and the opening and closing root
  // tags: 3 * 6 + 3 = 21.
  EXPECT_EQ(fixture.Layout->LayoutWindows().size(), 21);  // saved on the way out

  // Setting the current platform again neither saves nor applies.
  fixture.Edit->setGeometry(0, 0, 1, 1);
  // A marker: a save would replace it with 21 lines.
  fixture.Layout->SetLayoutLinux({"kept"});
  fixture.Layout->SetPlatform(pfLinux);
  EXPECT_EQ(fixture.Edit->geometry(), QRect(0, 0, 1, 1));
  EXPECT_EQ(fixture.Layout->LayoutLinux(), QStringList{"kept"});

  // pfNone saves under the old platform and applies nothing.
  fixture.Layout->SetPlatform(pfNone);
  EXPECT_EQ(fixture.Layout->LayoutLinux().size(), 21);
  EXPECT_EQ(fixture.Edit->geometry(), QRect(0, 0, 1, 1));
}

// An item sets all four values of its control, and one that is missing or not an integer counts as
// 0. A text that cannot be parsed is dropped whole, so the readable left of the damaged case has
// no effect. Items count only directly under an items root, names must match in case, and the
// first of two items with one name wins.
TEST_F(PlatformLayoutTest, ApplyingALayoutTextChangesOnlyTheControlsWithAnItem)
{
  struct TCase {
    const char* Name;
    const char* Text;
    QRect Edit;  // the others never change
  };
  // Must equal the rectangle that TLayoutForm gives Edit.
  const QRect unchanged(20, 30, 40, 50);
  const TCase cases[] = {
      {"full item", "<items><item name=\"Edit\"><left>1</left><top>2</top><width>3</width><height>4</height></item></items>",
       {1, 2, 3, 4}},
      {"any order, no declaration",
       "<items>\n<item name=\"Nobody\"><left>9</left></item>\n"
       "<item name=\"Edit\"><height>4</height><top>2</top><left>1</left><width>3</width></item></items>",
       {1, 2, 3, 4}},
      {"only left and top", "<items><item name=\"Edit\"><left>1</left><top>2</top></item></items>", {1, 2, 0, 0}},
      {"not integers", "<items><item name=\"Edit\"><left>x</left><top>2</top><width/><height>4.5</height></item></items>",
       {0, 2, 0, 0}},
      {"first of two items", "<items><item name=\"Edit\"><left>1</left></item><item name=\"Edit\"><left>2</left></item></items>",
       {1, 0, 0, 0}},
      {"empty text", "", unchanged},
      {"damaged", "<items><item name=\"Edit\"><left>1</left>", unchanged},
      {"another root", "<layout><item name=\"Edit\"><left>1</left></item></layout>", unchanged},
      {"nested deeper", "<items><group><item name=\"Edit\"><left>1</left></item></group></items>", unchanged},
      {"name differs in case", "<items><item name=\"edit\"><left>1</left></item></items>", unchanged},
      {"unnamed item", "<items><item name=\"\"><left>1</left></item><item><left>1</left></item></items>", unchanged},
  };
  for (const TCase& test : cases) {
    SCOPED_TRACE(test.Name);
    // A new form for each case, so no rectangle carries over from the one before.
    TLayoutForm fixture;
    auto expected = fixture.Geometry();
    expected["Edit"] = test.Edit;
    // The list has to be in place before the switch, since entering Darwin is what applies it.
    fixture.Layout->SetLayoutDarwin(Lines(test.Text));
    fixture.Layout->SetPlatform(pfDarwin);
    EXPECT_EQ(fixture.Geometry(), expected);
  }
}

TEST_F(PlatformLayoutTest, NothingIsSavedOrAppliedWhileLoadingOrWithoutAFormAsOwner)
{
  // Would move Edit to 1, 0, 0, 0 if applied, and would be replaced by saved text if a save took
  // place, so one list reveals both.
  const QStringList moveEdit = Lines("<items><item name=\"Edit\"><left>1</left></item></items>");
  {
    SCOPED_TRACE("loading");
    TLayoutForm fixture;
    // While loading, SetPlatform still records the new platform but neither saves nor applies.
    fixture.Layout->BeginLoading();
    fixture.Layout->SetLayoutLinux(moveEdit);
    fixture.Layout->SetPlatform(pfLinux);
    fixture.Layout->SetPlatform(pfWindows);
    EXPECT_EQ(fixture.Layout->Platform(), pfWindows);
    EXPECT_EQ(fixture.Edit->geometry(), QRect(20, 30, 40, 50));
    EXPECT_EQ(fixture.Layout->LayoutLinux(), moveEdit);
  }
  QWidget plainParent;
  for (TPlatformLayout* layout : {new TPlatformLayout(nullptr), new TPlatformLayout(&plainParent)}) {
    SCOPED_TRACE(layout->parent() ? "widget parent" : "no parent");
    // Only the layout without a parent is owned here; plainParent deletes the other, and owning it
    // twice would delete it twice.
    const std::unique_ptr<TPlatformLayout> owned(layout->parent() ? nullptr : layout);
    layout->SetLayoutLinux(moveEdit);
    layout->SetPlatform(pfLinux);
    layout->SetPlatform(pfWindows);
    EXPECT_EQ(layout->LayoutLinux(), moveEdit);
    EXPECT_TRUE(layout->LayoutWindows().isEmpty());
  }
}

// Index 0 is Darwin, 1 Linux and 2 Windows. Reading and writing both clamp: -1 goes to 0, and 5
// goes to 2.
TEST_F(PlatformLayoutTest, LayoutIndexesAreClampedToTheThreeLists)
{
  TPlatformLayout layout;
  layout.SetLayout(-1, {"darwin"});
  layout.SetLayout(1, {"linux"});
  layout.SetLayout(5, {"windows"});
  EXPECT_EQ(layout.LayoutDarwin(), QStringList{"darwin"});
  EXPECT_EQ(layout.LayoutWindows(), QStringList{"windows"});
  const std::pair<int, const char*> cases[] = {{INT_MIN, "darwin"}, {-1, "darwin"}, {0, "darwin"}, {1, "linux"},
                                               {2, "windows"},      {3, "windows"}, {5, "windows"}, {INT_MAX, "windows"}};
  for (const auto& [index, expected] : cases)
    EXPECT_EQ(layout.GetLayout(index), QStringList{expected}) << index;
}

TEST_F(PlatformLayoutTest, PropertiesGoThroughTheWindowResource)
{
  TPlatformLayout layout;
  SetStreamedProperty(layout, {"Platform", TStreamValue::Ident("pfDarwin")});
  EXPECT_EQ(layout.Platform(), pfDarwin);
  // An unknown platform name is an error and does not fall back to a default.
  EXPECT_THROW(SetStreamedProperty(layout, {"Platform", TStreamValue::Ident("pfBeOS")}), EResourceError);

  layout.SetLayoutLinux({"<items/>", "it's"});
  const TComponentNode node = WriteComponentNode(layout);
  EXPECT_EQ(node.Find("Platform")->Text, "pfDarwin");
  ASSERT_NE(node.Find("LayoutLinux.Strings"), nullptr);
  EXPECT_EQ(node.Find("LayoutLinux.Strings")->Items,
            (std::vector{TStreamValue::Str("<items/>"), TStreamValue::Str("it's")}));
  // An empty list is still written, as a property without items.
  EXPECT_TRUE(node.Find("LayoutWindows.Strings")->Items.empty());
}

// The Linux layout stored in the main window's resource must be exactly what
// SaveLayout writes for that geometry.
TEST_F(PlatformLayoutTest, TheMainWindowsStoredLayoutIsSaveLayoutsText)
{
  // The rows must stay in the order of the stored items, because the two lists are compared line
  // by line. All controls are direct children of the form here, as only names and rectangles reach
  // the text.
  const std::pair<const char*, QRect> table[] = {
      {"Banner", {0, 0, 616, 112}},         {"ResizeButton", {368, 344, 144, 25}},
      {"SourceLabel", {224, 160, 149, 18}}, {"SourceEdit", {216, 184, 337, 27}},
      {"Label1", {120, 0, 472, 112}},       {"SizeEdit", {320, 120, 80, 27}},
      {"UnitsBox", {463, 120, 124, 27}},    {"SizeLabel", {208, 120, 104, 27}},
      {"UnitsLabel", {400, 120, 56, 27}},   {"SourceLabel1", {224, 232, 234, 18}},
      {"ProjectEdit", {216, 256, 233, 27}}, {"FoldersBox", {455, 256, 96, 27}},
      {"FormatLabel", {216, 343, 64, 27}},  {"FormatBox", {288, 343, 72, 27}},
      {"DetailsBox", {0, 120, 208, 216}},
      {"DetailsLabel", {8, 152, 52, 18}},   {"AlphaImage1", {32, 8, 140, 140}},
      {"QuitButton", {517, 344, 75, 25}},   {"SourceButton", {555, 184, 32, 32}},
      {"ProjectButton", {555, 251, 32, 32}}, {"Shadow", {0, 112, 616, 6}},
      {"Logo", {8, 0, 113, 113}},
  };
  TForm form;
  for (const auto& [name, geometry] : table) {
    auto* control = new QWidget(&form);
    control->setObjectName(name);
    control->setGeometry(geometry);
    form.AddComponent(control);
  }
  auto* layout = new TPlatformLayout(&form);
  form.AddComponent(layout);
  // Entering Linux with an empty list moves nothing; leaving it for pfNone then saves the table's
  // geometry as the Linux list.
  layout->SetPlatform(pfLinux);
  layout->SetPlatform(pfNone);

  std::ifstream file(QUILLFEN_MAIN_FORM_FILE);
  ASSERT_TRUE(file) << QUILLFEN_MAIN_FORM_FILE;
  std::ostringstream text;
  text << file.rdbuf();
  const TComponentNode window = ParseResourceText(text.str());
  // Searches the window's direct children only, so the layout component has to stay at the top
  // level of the resource.
  const auto platform = std::find_if(window.Children.begin(), window.Children.end(),
                                     [](const TComponentNode& child) { return child.Name == "Platform"; });
  ASSERT_NE(platform, window.Children.end());
  const TStreamValue* stored = platform->Find("LayoutLinux.Strings");
  ASSERT_NE(stored, nullptr);
  QStringList lines;
  for (const TStreamValue& line : stored->Items)
    lines.append(QString::fromStdString(line.Text));
  EXPECT_EQ(lines, layout->LayoutLinux());
  EXPECT_EQ(lines.front(), R"(<?xml version="1.0" encoding="UTF-8"?>)");
  // 22 controls give 3 + 132 = 135 lines, so a control added to the stored layout needs a row in
  // the table and a new count here.
  EXPECT_EQ(lines.size(), 3 + 22 * 6);  // declaration, items, six lines an item
}

}  // namespace
}  // namespace quillfen
