// The project view offscreen: every resource of every module and source set
// in its grid, the findings check gives, choosing a finding, the filters,
// and Fill writing what the command's fill writes.
#include "app/ProjectView.h"

#include "app/MainForm.h"
#include "tests/cli/RunCommand.h"
#include "tests/support/PngFixtures.h"
#include "tests/support/TempDir.h"
#include "tests/support/TemplateProject.h"
#include "toolkit/MessageBoxes.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <regex>
#include <set>

namespace quillfen {
namespace {

namespace fs = std::filesystem;
using test::TTempDir;

// Saves a generated square picture, side pixels each way, at path. Callers give sizes in real
// pixels, so the side has to suit the density folder it goes into.
void Photo(const std::string& path, int side)
{
  // The module or density folder may be new to the project; create_directories makes every missing
  // level and accepts those already there.
  fs::create_directories(fs::path(path).parent_path());
  test::MakePhotoLike(side, side).SaveToFile(path);
}

// Nested modules and a flavour: core/ui with a bitmap in drawable/,
// core/notifications whose xhdpi folder lacks its copy, and the app's
// "free" flavour whose hdpi copy is missing over main's folders.
void NestedWithFlavour(const std::string& root)
{
  test::MakeTemplateProject(root, 24);
  // The two core modules lie in nested folders: ":core:ui" is core/ui on disk, which is where the
  // photos below go.
  test::WriteFileBytes(root + "/settings.gradle.kts",
                       "rootProject.name = \"Now\"\ninclude(\":app\")\ninclude(\":core:ui\")\n"
                       "include(\":core:notifications\")\n");
  Photo(root + "/core/ui/src/main/res/drawable/badge.png", 16);
  Photo(root + "/core/notifications/src/main/res/drawable-mdpi/ic_bell.png", 24);
  // 24 px at mdpi and 96 px at xxxhdpi are the same 24 dp picture, since xxxhdpi has four times
  // the pixels.
  Photo(root + "/core/notifications/src/main/res/drawable-xxxhdpi/ic_bell.png", 96);
  // The empty folder is what makes xhdpi a gap. The bell has no hdpi or xxhdpi copy either, yet
  // the tests expect only the xhdpi one to be filled.
  fs::create_directories(root + "/core/notifications/src/main/res/drawable-xhdpi");
  Photo(root + "/app/src/free/res/drawable-mdpi/ic_free.png", 20);
  Photo(root + "/app/src/free/res/drawable-xxhdpi/ic_free.png", 60);
  fs::create_directories(root + "/app/src/free/res/drawable-hdpi");
}

// check --json's findings as "path: severity: rule: message".
std::multiset<std::string> CheckedFindings(const std::string& project)
{
  // Only the output is read, not the exit status; output in another shape gives an empty set.
  const test::TResult result = test::RunCommand({"check", "--json", project});
  std::multiset<std::string> findings;
  // Groups are rule, severity, path and message, so the pattern depends on check printing its
  // fields in this order. The last two groups take a backslash with the character after it, so an
  // escaped quote does not end the text early.
  static const std::regex line(
      R"re("rule": "([^"]*)", "lintId": [^,]*, "severity": "([^"]*)", "path": "((?:[^"\\]|\\.)*)", "message": "((?:[^"\\]|\\.)*)"\})re");
  // Drops a backslash and keeps the character after it, so \" becomes a plain quote. A backslash
  // at the very end stays.
  const auto unescape = [](std::string text) {
    std::string plain;
    for (std::size_t i = 0; i < text.size(); ++i)
      plain += text[i] == '\\' && i + 1 < text.size() ? text[++i] : text[i];
    return plain;
  };
  // Puts the groups in the order 3, 2, 1, 4, which is how the view's list words a finding, so both
  // sides compare as plain text.
  for (std::sregex_iterator it(result.Out.begin(), result.Out.end(), line), end; it != end; ++it)
    findings.insert(unescape((*it)[3]) + ": " + (*it)[2].str() + ": " + (*it)[1].str() + ": " + unescape((*it)[4]));
  return findings;
}

class ProjectViewTest : public ::testing::Test {
protected:
  void SetUp() override
  {
    // The handler answers at once, so no box waits for a user. It captures this, so it must not
    // stay installed after the fixture is gone.
    Saved = SetMessageBoxHandler([this](const TMessageBox& box) {
      Boxes.push_back(box.Text.toStdString());
      return box.Type == mtConfirmation ? Answer : mrOK;
    });
  }
  void TearDown() override
  {
    // The view goes first, while boxes are still caught by this fixture; only then does the
    // earlier handler come back.
    View.reset();
    SetMessageBoxHandler(Saved);
  }
  void Open(const std::string& project)
  {
    // Shown without a modal loop, so the test goes on at once. The files have to be in place
    // before this call.
    View = std::make_unique<TProjectView>(project);
    View->show();
  }
  // Finds a control by its type and object name anywhere below the view. Open must have run, as
  // View is null until then.
  template <typename T>
  T& Get(const char* name)
  {
    T* control = View->findChild<T*>(name);
    EXPECT_NE(control, nullptr) << name;
    return *control;
  }
  QTableView& Grid() { return Get<QTableView>("ResourceGrid"); }
  // The grid's row whose resource is Shown, or -1.
  int GridRow(const std::string& shown)
  {
    // Searches the rows as filtered now, so a row number does not hold across a change of filter
    // or a fill; look it up again.
    for (int row = 0; row < Grid().model()->rowCount(); ++row)
      if (Grid().model()->index(row, 0).data().toString().toStdString() == shown)
        return row;
    return -1;
  }
  int Column(const char* density)
  {
    for (int column = 0; column < Grid().model()->columnCount(); ++column)
      if (Grid().model()->headerData(column, Qt::Horizontal).toString() == density)
        return column;
    // A fatal ASSERT cannot be used in a function that returns a value, so the failure is recorded
    // and -1 returned.
    ADD_FAILURE() << "no column " << density;
    return -1;
  }
  QString Cell(const std::string& shown, const char* density)
  {
    const int row = GridRow(shown);
    EXPECT_GE(row, 0) << shown;
    // "no row" keeps a missing resource apart from an empty cell, whose text is "" and which some
    // tests expect.
    return row < 0 ? QString("no row") : Grid().model()->index(row, Column(density)).data().toString();
  }
  std::multiset<std::string> ListedFindings()
  {
    // A multiset ignores the order of the list but still counts a finding listed twice.
    std::multiset<std::string> listed;
    QListWidget& list = Get<QListWidget>("FindingsList");
    for (int i = 0; i < list.count(); ++i)
      listed.insert(list.item(i)->text().toStdString());
    return listed;
  }
  void ChooseIn(const char* box, const QString& text)
  {
    QComboBox& combo = Get<QComboBox>(box);
    const int index = combo.findText(text);
    ASSERT_GE(index, 0) << text.toStdString();
    combo.setCurrentIndex(index);
    // Qt emits activated only for a user's choice, not for setCurrentIndex, so it is sent by hand.
    // The ASSERT above leaves only this helper, not the test calling it.
    emit combo.activated(index);
  }

  // Declared before View and so destroyed after it: the folder outlasts the view reading it.
  TTempDir Dir;
  std::unique_ptr<TProjectView> View;
  TMessageBoxHandler Saved;
  std::vector<std::string> Boxes;
  TModalResult Answer = mrYes;
};

// The template project: its launcher icons at every density, the adaptive
// icon in the anydpi column, the vector layers in the default one, pixel
// sizes under the thumbnails, and check's findings, the same set.
TEST_F(ProjectViewTest, TheTemplateProjectAsCheckReadsIt)
{
  const std::string project = Dir / "MyApp";
  test::MakeTemplateProject(project, 24);
  // Taken away before Open, so the view's first reading already has a gap to report.
  fs::remove(project + "/app/src/main/res/mipmap-xhdpi/ic_launcher_round.webp");
  Open(project);
  const std::string launcher = "app/src/main/res/mipmap/ic_launcher";
  // Reads each density cell once before the wait, so that the thumbnails this asks for are done
  // when the texts are compared. Column 0 holds the resource's name and is left out.
  for (int column = 1; column < Grid().model()->columnCount(); ++column)
    (void)Grid().model()->index(GridRow(launcher), column).data();
  View->Model().WaitForThumbnails();
  EXPECT_EQ(Cell(launcher, "mdpi"), "48 x 48");
  // A 48 dp launcher icon: 48 px at mdpi, four times that, 192, at xxxhdpi.
  EXPECT_EQ(Cell(launcher, "xxxhdpi"), "192 x 192");
  EXPECT_FALSE(Grid().model()->index(GridRow(launcher), Column("xxxhdpi")).data(Qt::DecorationRole).isNull());
  EXPECT_EQ(Cell(launcher, "anydpi"), "XML") << "an adaptive icon is no picture of its own";
  EXPECT_EQ(Cell(launcher, "default"), "");
  EXPECT_NE(GridRow("app/src/main/res/drawable/ic_launcher_background"), -1);
  EXPECT_NE(GridRow("app/src/main/res/drawable/ic_launcher_foreground"), -1);

  // The missing round icon is an empty, coloured cell.
  const std::string round = "app/src/main/res/mipmap/ic_launcher_round";
  EXPECT_EQ(Cell(round, "xhdpi"), "");
  EXPECT_EQ(Grid().model()->index(GridRow(round), Column("xhdpi")).data(TProjectGridModel::SeverityRole), 1);
  EXPECT_EQ(Grid().model()->index(GridRow(round), Column("hdpi")).data(TProjectGridModel::SeverityRole), 0);
  // Column 0 speaks for the whole row: it has the warning's 1 although the hdpi cell has 0.
  EXPECT_EQ(Grid().model()->index(GridRow(round), 0).data(TProjectGridModel::SeverityRole), 1);
  // Two empty sets would be equal too, so the comparison below needs at least one finding.
  EXPECT_FALSE(ListedFindings().empty());
  EXPECT_EQ(ListedFindings(), CheckedFindings(project));
}

// Nested modules and a flavour: every module's and set's resources, check's
// findings, choosing one selects its cell, the filters narrow rows and
// findings, and Fill all writes byte for byte what fill writes.
TEST_F(ProjectViewTest, NestedModulesAndAFlavourFilledAsFillDoes)
{
  const std::string project = Dir / "Now";
  const std::string twin = Dir / "Twin";
  NestedWithFlavour(project);
  // Copied before anything is filled, so the view and the command start from the same files.
  fs::copy(project, twin, fs::copy_options::recursive);
  Open(project);
  for (const char* row : {"app/src/main/res/mipmap/ic_launcher", "app/src/free/res/drawable/ic_free",
                          "core/ui/src/main/res/drawable/badge", "core/notifications/src/main/res/drawable/ic_bell"})
    EXPECT_NE(GridRow(row), -1) << row;
  EXPECT_EQ(ListedFindings(), CheckedFindings(project));
  EXPECT_EQ(Grid().model()->index(GridRow("core/ui/src/main/res/drawable/badge"), Column("default"))
                .data(TProjectGridModel::SeverityRole),
            1);

  // Choosing a finding selects its cell, an empty one for a missing copy.
  QListWidget& list = Get<QListWidget>("FindingsList");
  // The path has no extension, as there is no file at the gap. Only the start of the line is
  // matched; the message follows it.
  const std::string bell = "core/notifications/src/main/res/drawable-xhdpi/ic_bell: warning: missing-density";
  int item = -1;
  for (int i = 0; i < list.count(); ++i)
    if (list.item(i)->text().toStdString().starts_with(bell))
      item = i;
  ASSERT_NE(item, -1);
  list.setCurrentRow(item);
  EXPECT_EQ(Grid().currentIndex().row(), GridRow("core/notifications/src/main/res/drawable/ic_bell"));
  EXPECT_EQ(Grid().currentIndex().column(), Column("xhdpi"));
  EXPECT_TRUE(Get<QPushButton>("FillRowButton").isEnabled());

  // Filters: a module, a rule, only resources with findings.
  const int allRows = Grid().model()->rowCount();
  ChooseIn("ModuleBox", "core/ui");
  EXPECT_EQ(Grid().model()->rowCount(), 1);
  EXPECT_EQ(list.count(), 1);
  EXPECT_NE(list.item(0)->text().toStdString().find("badge.png: warning: bitmap-in-default: "), std::string::npos);
  // The module filter is lifted first, so the rule is counted over the whole project: ic_bell and
  // ic_free, one gap each.
  ChooseIn("ModuleBox", "All modules");
  ChooseIn("RuleBox", "missing-density");
  EXPECT_EQ(Grid().model()->rowCount(), 2);
  EXPECT_EQ(list.count(), 2);
  ChooseIn("RuleBox", "All rules");
  Get<QCheckBox>("FindingsOnlyBox").setChecked(true);
  EXPECT_LT(Grid().model()->rowCount(), allRows);
  for (int row = 0; row < Grid().model()->rowCount(); ++row)
    EXPECT_NE(Grid().model()->index(row, 0).data(TProjectGridModel::SeverityRole), 0);
  Get<QCheckBox>("FindingsOnlyBox").setChecked(false);
  EXPECT_EQ(Grid().model()->rowCount(), allRows);

  // Fill all: the files listed first; No writes nothing.
  const auto before = test::FilesBelow(project);
  // Set before the click, because the handler reads Answer while the click is still running.
  Answer = mrNo;
  Get<QPushButton>("FillAllButton").click();
  ASSERT_EQ(Boxes.size(), 1u);
  EXPECT_NE(Boxes[0].find("Fill writes 2 files:"), std::string::npos) << Boxes[0];
  EXPECT_NE(Boxes[0].find(project + "/core/notifications/src/main/res/drawable-xhdpi/ic_bell.png"), std::string::npos);
  EXPECT_NE(Boxes[0].find(project + "/app/src/free/res/drawable-hdpi/ic_free.png"), std::string::npos);
  EXPECT_EQ(test::FilesBelow(project), before);
  Answer = mrYes;
  Get<QPushButton>("FillAllButton").click();
  const test::TResult fill = test::RunCommand({"fill", twin});
  EXPECT_EQ(fill.Status, 0) << fill.Err;
  EXPECT_EQ(test::FilesBelow(project), test::FilesBelow(twin));
  // Equal trees alone would also pass if neither side had written anything; two more files show
  // that both did.
  EXPECT_EQ(test::FilesBelow(project).size(), before.size() + 2);
  // The view read the project again: nothing left to fill.
  EXPECT_FALSE(Get<QPushButton>("FillAllButton").isEnabled());
  EXPECT_EQ(ListedFindings(), CheckedFindings(project));
}

// Fill row makes the selected resource's copies only.
TEST_F(ProjectViewTest, FillRowMakesOneResourcesCopies)
{
  const std::string project = Dir / "Now";
  NestedWithFlavour(project);
  Open(project);
  const int row = GridRow("app/src/free/res/drawable/ic_free");
  ASSERT_NE(row, -1);
  // Selecting the name cell is enough: the fill goes by the row, not by a density's cell.
  Grid().setCurrentIndex(Grid().model()->index(row, 0));
  Get<QPushButton>("FillRowButton").click();
  ASSERT_EQ(Boxes.size(), 1u);
  // The newline straight after the path and the count of 1 show that the bell's gap, still open,
  // is not in the question.
  EXPECT_NE(Boxes[0].find("Fill writes 1 file:\n\n" + project + "/app/src/free/res/drawable-hdpi/ic_free.png\n"),
            std::string::npos)
      << Boxes[0];
  EXPECT_TRUE(fs::exists(project + "/app/src/free/res/drawable-hdpi/ic_free.png"));
  EXPECT_FALSE(fs::exists(project + "/core/notifications/src/main/res/drawable-xhdpi/ic_bell.png"));
  // Read without WaitForThumbnails, so the cell shows its placeholder, not yet the size of the new
  // copy.
  EXPECT_EQ(Cell("app/src/free/res/drawable/ic_free", "hdpi"), "...") << "a thumbnail on its way";
}

// The main window's button and Ctrl+P open the view on the project chosen.
TEST(ProjectViewOpening, TheMainWindowsButtonOpensItOnTheProject)
{
  TTempDir dir;
  // Copied into a string, since setenv may invalidate what getenv returned; an unset HOME gives a
  // null pointer, hence the check.
  const std::string savedHome = std::getenv("HOME") ? std::getenv("HOME") : "";
  setenv("HOME", dir.Path().c_str(), 1);
  const std::string project = dir / "MyApp";
  test::MakeTemplateProject(project, 24);
  RegisterMainFormClasses();
  {
    // The inner scope destroys the form while HOME still points to the temporary folder.
    TMainForm form;
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    form.findChild<QLineEdit*>("ProjectEdit")->setText(QString::fromStdString(project));
    auto* button = form.findChild<QPushButton*>("ViewButton");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->shortcut(), QKeySequence("Ctrl+P"));
    EXPECT_EQ(button->geometry().top(), form.findChild<QPushButton*>("IconButton")->geometry().top());
    int rows = 0;
    QString title;
    // Queued before the click, because click returns only once the modal view is closed; the timer
    // fires inside that view's event loop, reads it and closes it. If no such view is active,
    // title stays empty and rows 0, and the checks below fail.
    QTimer::singleShot(0, [&] {
      if (auto* view = qobject_cast<TProjectView*>(QApplication::activeModalWidget())) {
        title = view->windowTitle();
        rows = view->findChild<QTableView*>("ResourceGrid")->model()->rowCount();
        view->close();
      }
    });
    button->click();
    EXPECT_EQ(title, "Project");
    EXPECT_GT(rows, 3);
  }
  setenv("HOME", savedHome.c_str(), 1);
}

}  // namespace
}  // namespace quillfen
