/*
 * Shows a project's drawables and mipmaps as a grid, a row for each resource and configuration and
 * a column for each density, with the audit's findings coloured in the cells and listed below.
 * Refresh reads and checks the project and builds rows and findings that point into the results;
 * ApplyFilters picks which of them to show and hands them to the model, which borrows them without
 * copying. Two kinds of row number are in use, the index in FRows and the visible row in the grid,
 * and RowAt and VisibleRow convert between them. Thumbnails are decoded on pool threads when a
 * cell is first asked for and return through the event queue. Fill tries the missing copies in a
 * dry run, asks, writes them and then calls Refresh.
 */
#include "app/ProjectView.h"

#include "android/ProjectValues.h"

#include "core/ProjectFill.h"
#include "toolkit/WindowHelpers.h"
#include "vector/ImageFile.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>
#include <set>
#include <tuple>

namespace quillfen {
namespace {

constexpr int ThumbnailSide = 40;  // pixels: enough to tell one picture from another
// The 8 spare pixels keep the thumbnails of neighbouring rows apart.
constexpr int RowHeight = ThumbnailSide + 8;

// True for "hdpi", "nodpi" or "420dpi". The length test rules out a bare "dpi", and a size
// qualifier such as "sw600dp" ends in "dp", so it stays part of the row's configuration.
bool IsDensityQualifier(const std::string& Qualifier)
{
  return Qualifier.size() > 3 && Qualifier.ends_with("dpi");
}

// A folder's configuration less its density and version: the row a file of it stands in.
std::string RowConfig(const TResourceFolderName& Folder)
{
  // "drawable-night-hdpi" and "drawable-night-xhdpi" both give "drawable-night", which is what
  // puts the two files in one row under different columns.
  std::string config = Folder.Type;
  for (const std::string& qualifier : Folder.Qualifiers)
    if (!IsDensityQualifier(qualifier))
      config += "-" + qualifier;
  return config;
}

// "drawable-hdpi/ic_star.png" or "drawable-hdpi/ic_star" as its row's
// configuration, its resource name and its density; no name for a folder.
struct TPathPlace {
  std::string Config;
  std::string Name;
  int Dpi = 0;
};
TPathPlace PlaceOf(const std::string& Path)
{
  // Without a slash this is npos, so the substr below takes the whole path as the folder and the
  // name stays empty.
  const std::size_t slash = Path.find('/');
  const TResourceFolderName folder = ParseResourceFolderName(Path.substr(0, slash));
  TPathPlace place{RowConfig(folder), {}, ParseResourceConfig(folder).Dpi};
  if (slash != std::string::npos) {
    place.Name = Path.substr(slash + 1);
    // Cut at the first dot, not the last: "ic_star.9.png" must give "ic_star" to meet its row. A
    // name without a dot is kept whole, because find then returns npos.
    place.Name = place.Name.substr(0, place.Name.find('.'));
  }
  return place;
}

// Densities without a name of their own are shown as numbers: 420 gives "420dpi". Zero is what a
// folder without a density qualifier has.
QString DensityTitle(int Dpi)
{
  switch (Dpi) {
  case 0: return "default";
  case 120: return "ldpi";
  case 160: return "mdpi";
  case 213: return "tvdpi";
  case 240: return "hdpi";
  case 320: return "xhdpi";
  case 480: return "xxhdpi";
  case 640: return "xxxhdpi";
  case NoDensityDpi: return "nodpi";
  case AnyDensityDpi: return "anydpi";
  default: return QString::number(Dpi) + "dpi";
  }
}

// 2 for an error and 1 for everything else, a rule that FindAuditRule does not know included. Zero
// is left free to mean "no finding" in TProjectGridModel::Severity, which takes the maximum.
int SeverityOf(const TAuditFinding& Finding)
{
  const TAuditRule* rule = FindAuditRule(Finding.Rule);
  return rule && rule->Severity == TAuditSeverity::Error ? 2 : 1;
}

// Expects 1 or 2. Zero would come out amber too, so data() returns no colour for it before calling
// this.
QColor SeverityColour(int Severity)
{
  return Severity == 2 ? QColor(255, 200, 200) : QColor(255, 236, 179);
}

}  // namespace

// --- the grid's model -------------------------------------------------------

TProjectGridModel::TProjectGridModel(QObject* Parent) : QAbstractTableModel(Parent)
{
  // Two threads: the machine stays free for the window, and a project's
  // files are read a few at a time, never all at once.
  FPool.setMaxThreadCount(2);
}

// The tasks hold a bare pointer to the model, so none may outlive it: clear() drops those still
// queued and waitForDone() waits for those running. Results already posted but not delivered are
// discarded by Qt along with the receiving object.
TProjectGridModel::~TProjectGridModel()
{
  FPool.clear();
  FPool.waitForDone();
}

// Rows and Findings are borrowed: they must stay alive and unmoved until the next call. Shown
// lists indexes into Rows in display order, and each must be within Rows. FVisibleOf is its
// inverse: with four rows and Shown {1, 3} it becomes {-1, 0, -1, 1}.
void TProjectGridModel::SetRows(const std::vector<TViewRow>* Rows, const std::vector<TViewFinding>* Findings,
                                std::vector<int> Densities, std::vector<int> Shown)
{
  // Rows and columns may both change, so it is a full reset. The grid loses its current cell by
  // it, without a currentChanged signal.
  beginResetModel();
  FRows = Rows;
  FFindings = Findings;
  FDensities = std::move(Densities);
  FShown = std::move(Shown);
  FVisibleOf.assign(Rows ? Rows->size() : 0, -1);
  for (std::size_t i = 0; i < FShown.size(); ++i)
    FVisibleOf[std::size_t(FShown[i])] = int(i);
  endResetModel();
}

// Gives -1 for a row that the filters hide and also for a Row of -1, which a finding without a row
// carries, so callers need only one test.
int TProjectGridModel::VisibleRow(int Row) const
{
  return Row >= 0 && std::size_t(Row) < FVisibleOf.size() ? FVisibleOf[std::size_t(Row)] : -1;
}

// Thumbnails are kept by path, so a file rewritten in place would go on showing its old picture if
// the cache were not emptied.
void TProjectGridModel::ForgetThumbnails()
{
  FThumbnails.clear();
}

// Waiting for the pool is not enough: the finished tasks have only posted their results. Sending
// the posted calls here runs TakeThumbnail before this returns, without a turn of the event loop.
void TProjectGridModel::WaitForThumbnails()
{
  FPool.waitForDone();
  QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
}

int TProjectGridModel::rowCount(const QModelIndex& Parent) const
{
  // A valid parent is a cell, and cells of a table have no children.
  return Parent.isValid() ? 0 : int(FShown.size());
}

int TProjectGridModel::columnCount(const QModelIndex& Parent) const
{
  return Parent.isValid() ? 0 : int(FDensities.size()) + 1;
}

// Row is an index into the borrowed rows, not a visible row. A negative Column asks for the worst
// finding of the whole row; otherwise only findings in that density column count, so one without a
// column colours just the name cell.
int TProjectGridModel::Severity(int Row, int Column) const
{
  int severity = 0;
  for (const std::size_t finding : (*FRows)[std::size_t(Row)].Findings) {
    const TViewFinding& found = (*FFindings)[finding];
    if (Column < 0 || found.Column == Column)
      severity = std::max(severity, SeverityOf(*found.Finding));
  }
  return severity;
}

QVariant TProjectGridModel::data(const QModelIndex& Index, int Role) const
{
  if (!Index.isValid() || !FRows)
    return {};
  const int rowIndex = FShown[std::size_t(Index.row())];
  const TViewRow& row = (*FRows)[std::size_t(rowIndex)];
  // The name column becomes -1, which Severity() reads as "the whole row"; density columns then
  // match the indexes of Cells and FDensities.
  const int column = Index.column() - 1;
  if (Role == SeverityRole || Role == Qt::BackgroundRole) {
    const int severity = Severity(rowIndex, column);
    if (Role == SeverityRole)
      return severity;
    return severity == 0 ? QVariant() : QVariant(SeverityColour(severity));
  }
  if (column < 0) {
    if (Role == Qt::DisplayRole)
      return QString::fromStdString(row.Shown);
    if (Role == Qt::ToolTipRole) {
      QStringList lines;
      for (const std::size_t finding : row.Findings)
        lines << QString::fromStdString((*FFindings)[finding].Finding->Rule + ": " +
                                        (*FFindings)[finding].Finding->Message);
      return lines.isEmpty() ? QVariant() : QVariant(lines.join('\n'));
    }
    return {};
  }
  const std::vector<const TResourceEntry*>& files = row.Cells[std::size_t(column)];
  if (files.empty()) {
    // An empty cell explains itself only where the audit has a finding for that density. Other
    // gaps stay without a tooltip.
    if (Role == Qt::ToolTipRole && Severity(rowIndex, column) != 0)
      return QString("No copy at " + DensityTitle(FDensities[std::size_t(column)]));
    return {};
  }
  // Several files can share a cell, for instance two with the same name and different extensions.
  // The first one gives the picture and the size, the tooltip lists them all, and three files read
  // "48 x 48 (+2)".
  const TResourceEntry& entry = *files.front();
  const QString path = QString::fromStdString(entry.Path);
  switch (Role) {
  case Qt::DisplayRole:
  case Qt::DecorationRole: {
    // Decoding starts only when the view asks for the cell, so rows never scrolled to cost
    // nothing. Until the result arrives the cell shows "..."; the dataChanged signal from
    // TakeThumbnail makes the view ask again.
    const auto found = FThumbnails.constFind(path);
    if (found == FThumbnails.cend()) {
      RequestThumbnail(entry);
      return Role == Qt::DisplayRole ? QVariant(QString("...")) : QVariant();
    }
    if (Role == Qt::DisplayRole)
      return files.size() > 1 ? found->Size + QString(" (+%1)").arg(files.size() - 1) : found->Size;
    // The picture is null when the file could not be decoded; the text alone then tells why.
    return found->Picture.isNull() ? QVariant() : QVariant(found->Picture);
  }
  case Qt::ToolTipRole: {
    QStringList lines;
    for (const TResourceEntry* file : files)
      lines << QString::fromStdString(file->Path);
    for (const std::size_t finding : row.Findings)
      if ((*FFindings)[finding].Column == column)
        lines << QString::fromStdString((*FFindings)[finding].Finding->Rule + ": " +
                                        (*FFindings)[finding].Finding->Message);
    return lines.join('\n');
  }
  default: return {};
  }
}

QVariant TProjectGridModel::headerData(int Section, Qt::Orientation Orientation, int Role) const
{
  if (Orientation != Qt::Horizontal || Role != Qt::DisplayRole)
    return QAbstractTableModel::headerData(Section, Orientation, Role);
  return Section == 0 ? QString("Resource") : DensityTitle(FDensities[std::size_t(Section - 1)]);
}

// The file decoded on one of the pool's threads, alone, and shrunk to a
// thumbnail; the result comes back to the model on the window's thread,
// and never to a model that is gone.
void TProjectGridModel::RequestThumbnail(const TResourceEntry& Entry) const
{
  // The view asks for the text and the picture separately, and again at each repaint, so FPending
  // keeps one file from being queued twice. It and FThumbnails are touched only on the window's
  // thread and need no lock.
  const QString key = QString::fromStdString(Entry.Path);
  if (FPending.contains(key))
    return;
  FPending.insert(key, true);
  auto* self = const_cast<TProjectGridModel*>(this);
  // The task gets copies, not the entry: Refresh may replace the table that owns the entry while
  // the task is still waiting or running.
  const std::string read = Entry.ReadPath;
  const TImageFormat format = Entry.Format;
  FPool.start([self, key, read, format] {
    TThumbnail thumbnail;
    if (read.empty()) {
      thumbnail.Size = "not a file";
    } else {
      try {
        TProjectValues values;  // a vector drawable's colours, from the resources it is in
        const TAlphaBitmap bitmap = LoadImageFile(read, values.ColoursOf());
        // This image only wraps the bitmap's pixels. Both branches below make an image with pixels
        // of its own, as the bitmap is gone once the try block ends. A 192 x 96 picture is shrunk
        // to 40 x 20; one that fits is copied at its own size, never enlarged.
        const QImage image(reinterpret_cast<const uchar*>(bitmap.Data()), bitmap.Width(), bitmap.Height(),
                           bitmap.Width() * 4, QImage::Format_ARGB32);
        thumbnail.Picture = image.width() > ThumbnailSide || image.height() > ThumbnailSide
                                ? image.scaled(ThumbnailSide, ThumbnailSide, Qt::KeepAspectRatio,
                                               Qt::SmoothTransformation)
                                : image.copy();
        // The file's real size, not the thumbnail's.
        thumbnail.Size = format == TImageFormat::Xml ? QString("vector")
                                                     : QString("%1 x %2").arg(bitmap.Width()).arg(bitmap.Height());
      } catch (const std::exception&) {
        // No exception may leave a pool task. XML that cannot be drawn as a picture is labelled
        // "XML" rather than "unreadable".
        thumbnail.Size = format == TImageFormat::Xml ? "XML" : "unreadable";
      }
    }
    QMetaObject::invokeMethod(
        self, [self, key, thumbnail] { self->TakeThumbnail(key, thumbnail); }, Qt::QueuedConnection);
  });
}

// The signal covers every density cell instead of searching for the one that shows Path. With no
// rows shown there is no valid index to name, so nothing is emitted; the thumbnail is kept all the
// same for when its row appears.
void TProjectGridModel::TakeThumbnail(const QString& Path, const TThumbnail& Thumbnail)
{
  FThumbnails.insert(Path, Thumbnail);
  FPending.remove(Path);
  if (!FShown.empty())
    emit dataChanged(index(0, 1), index(rowCount() - 1, columnCount() - 1), {Qt::DisplayRole, Qt::DecorationRole});
}

// --- the view ---------------------------------------------------------------

TProjectView::TProjectView(std::string Project, QWidget* Parent) : QDialog(Parent), FProject(std::move(Project))
{
  setWindowTitle("Project");
  setObjectName("ProjectView");
  // The controls must exist first: Refresh fills ModuleBox and hands its rows to FModel.
  BuildControls();
  Refresh();
}

TProjectView::~TProjectView() = default;

void TProjectView::BuildControls()
{
  auto* layout = new QVBoxLayout(this);
  auto* filters = new QHBoxLayout;
  ModuleBox = new QComboBox(this);
  ModuleBox->setObjectName("ModuleBox");
  RuleBox = new QComboBox(this);
  RuleBox->setObjectName("RuleBox");
  // ApplyFilters relies on this being item 0 and on the other items' text being the bare rule id,
  // which it compares with each finding's rule.
  RuleBox->addItem("All rules");
  for (const TAuditRule& rule : AuditRules)
    RuleBox->addItem(QString::fromStdString(std::string(rule.Id)));
  FindingsOnlyBox = new QCheckBox("Only resources with findings", this);
  FindingsOnlyBox->setObjectName("FindingsOnlyBox");
  RefreshButton = new QPushButton("Refresh", this);
  RefreshButton->setObjectName("RefreshButton");
  auto* moduleLabel = new QLabel("&Module:", this);
  moduleLabel->setBuddy(ModuleBox);
  auto* ruleLabel = new QLabel("&Rule:", this);
  ruleLabel->setBuddy(RuleBox);
  filters->addWidget(moduleLabel);
  filters->addWidget(ModuleBox, 1);
  filters->addWidget(ruleLabel);
  filters->addWidget(RuleBox, 1);
  filters->addWidget(FindingsOnlyBox);
  filters->addStretch();
  filters->addWidget(RefreshButton);
  layout->addLayout(filters);

  auto* split = new QSplitter(Qt::Vertical, this);
  FModel = new TProjectGridModel(this);
  Grid = new QTableView(split);
  Grid->setObjectName("ResourceGrid");
  Grid->setModel(FModel);
  Grid->setIconSize(QSize(ThumbnailSide, ThumbnailSide));
  Grid->setWordWrap(false);
  Grid->setSelectionMode(QAbstractItemView::SingleSelection);
  Grid->verticalHeader()->hide();
  // Fixed row heights: the view never measures 5,000 rows.
  Grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  Grid->verticalHeader()->setDefaultSectionSize(RowHeight);
  Grid->horizontalHeader()->setDefaultSectionSize(118);  // a thumbnail and "192 x 192"
  FindingsList = new QListWidget(split);
  FindingsList->setObjectName("FindingsList");
  split->addWidget(Grid);
  split->addWidget(FindingsList);
  split->setStretchFactor(0, 3);
  split->setStretchFactor(1, 1);
  layout->addWidget(split, 1);

  auto* buttons = new QHBoxLayout;
  StatusLabel = new QLabel(this);
  StatusLabel->setObjectName("StatusLabel");
  StatusLabel->setWordWrap(true);
  FillRowButton = new QPushButton("Fill &row...", this);
  FillRowButton->setObjectName("FillRowButton");
  FillRowButton->setToolTip("Make the selected resource's missing density copies from its highest-density copy");
  FillAllButton = new QPushButton("Fill &all...", this);
  FillAllButton->setObjectName("FillAllButton");
  FillAllButton->setToolTip("Make the missing density copies of every resource shown, as quillfen-cli fill does");
  auto* closeButton = new QPushButton("Close", this);
  closeButton->setObjectName("CloseButton");
  buttons->addWidget(StatusLabel, 1);
  buttons->addWidget(FillRowButton);
  buttons->addWidget(FillAllButton);
  buttons->addWidget(closeButton);
  layout->addLayout(buttons);
  // It fits a 1024 x 768 screen with its frame and a panel.
  resize(1000, 660);

  // The activated signal comes only from the user's choice. Refresh empties and refills ModuleBox,
  // and a signal that fired for that too would run the filters in the middle of it.
  connect(ModuleBox, &QComboBox::activated, this, [this] { ApplyFilters(); });
  connect(RuleBox, &QComboBox::activated, this, [this] { ApplyFilters(); });
  connect(FindingsOnlyBox, &QCheckBox::toggled, this, [this] { ApplyFilters(); });
  connect(RefreshButton, &QPushButton::clicked, this, [this] { Refresh(); });
  // The list reports -1 when it has no current item, as after it is cleared; SelectFinding ignores
  // that.
  connect(FindingsList, &QListWidget::currentRowChanged, this, [this](int item) { SelectFinding(item); });
  // The selection model is created by setModel, so this connection has to come after it.
  connect(Grid->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { EnableControls(); });
  connect(FillRowButton, &QPushButton::clicked, this, [this] { Fill(false); });
  connect(FillAllButton, &QPushButton::clicked, this, [this] { Fill(true); });
  connect(closeButton, &QPushButton::clicked, this, &QDialog::accept);
}

// Rebuilds everything from disk in a fixed order: table, audits, columns, sorted rows, findings,
// module list, filters. Later steps keep indexes and pointers into the results of earlier ones.
void TProjectView::Refresh()
{
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // The rows point into the table: the model lets go of them first.
  FModel->SetRows(nullptr, nullptr, {}, {});
  FModel->ForgetThumbnails();
  // From here on the cells point to entries of FTable and the findings point into FChecked.
  // Neither may be changed except by another Refresh, which builds the rows anew.
  FTable = TResourceTable::Read(FProject);
  FChecked = CheckProjectSets(FTable, FProject);
  FRows.clear();
  FFindings.clear();

  // The columns: every density the project has, mdpi to xxxhdpi always.
  std::set<int> dpis{160, 240, 320, 480, 640};
  for (const TResourceEntry& entry : FTable.Entries())
    if (entry.Type != "values")
      dpis.insert(entry.Config.Dpi);
  const std::vector<int> densities(dpis.begin(), dpis.end());  // 0 first, then nodpi and anydpi last
  // The position of dpi in the sorted densities: 240 is at 1 in {160, 240, 320, 480, 640}. For a
  // density that is not there it gives the place where it would go, which is another density's
  // column or one past the end, so a caller unsure of its dpi must compare.
  const auto columnOf = [&densities](int dpi) {
    return int(std::lower_bound(densities.begin(), densities.end(), dpi) - densities.begin());
  };

  std::map<std::tuple<std::size_t, std::string, std::string>, std::size_t> rowOf;
  // Finds the row or adds an empty one with a cell for each density. It returns an index and not a
  // reference, because adding a row may move all the others.
  const auto rowFor = [&](std::size_t checked, const std::string& config, const std::string& name) {
    const auto [found, added] = rowOf.try_emplace({checked, config, name}, FRows.size());
    if (added) {
      FRows.push_back({checked, config, name, FChecked[checked].Shown + config + "/" + name,
                       std::vector<std::vector<const TResourceEntry*>>(densities.size()), {}, {}});
    }
    return found->second;
  };
  for (std::size_t checked = 0; checked < FChecked.size(); ++checked) {
    const TCheckedSet& set = FChecked[checked];
    for (const TResourceEntry& entry : FTable.SetEntries(set.Module, set.Set))
      if (entry.Type == "drawable" || entry.Type == "mipmap")
        FRows[rowFor(checked, RowConfig(entry.Folder), entry.Name)].Cells[std::size_t(columnOf(entry.Config.Dpi))]
            .push_back(&entry);
  }
  // Sorted by source set, then name, then configuration: a resource's night
  // and plain rows stand together.
  std::vector<std::size_t> order(FRows.size());
  for (std::size_t i = 0; i < order.size(); ++i)
    order[i] = i;
  // Indexes are sorted, not rows, so each row with its vectors is moved just once afterwards. This
  // has to happen before findings are attached, since they record row numbers.
  std::sort(order.begin(), order.end(), [this](std::size_t a, std::size_t b) {
    return std::tie(FRows[a].Checked, FRows[a].Name, FRows[a].Config) <
           std::tie(FRows[b].Checked, FRows[b].Name, FRows[b].Config);
  });
  std::vector<TViewRow> sorted;
  sorted.reserve(FRows.size());
  for (const std::size_t i : order)
    sorted.push_back(std::move(FRows[i]));
  FRows = std::move(sorted);
  // Sorting changed every row's index, so the map is made again; rowFor would otherwise attach
  // findings to the wrong rows.
  rowOf.clear();
  for (std::size_t i = 0; i < FRows.size(); ++i)
    rowOf[{FRows[i].Checked, FRows[i].Config, FRows[i].Name}] = i;

  for (std::size_t checked = 0; checked < FChecked.size(); ++checked) {
    const TProjectAudit& audit = FChecked[checked].Audit;
    for (const TAuditFinding& finding : audit.Findings) {
      // Row and column stay -1 for a finding about a folder: it appears in the list but in no
      // cell.
      TViewFinding found{checked, &finding, FChecked[checked].Shown + finding.Path, -1, -1};
      const TPathPlace place = PlaceOf(finding.Path);
      if (!place.Name.empty()) {
        // A resource that has no file in this configuration gets its row here, after the sorted
        // ones, so the indexes already given out still hold.
        found.Row = int(rowFor(checked, place.Config, place.Name));
        const int column = columnOf(place.Dpi);
        // The column counts only on an exact match. With {160, 240, 320, 480, 640}, 213 lands on
        // index 1, which is 240, so the finding gets -1 and belongs to the row as a whole.
        found.Column = std::size_t(column) < densities.size() && densities[std::size_t(column)] == place.Dpi ? column : -1;
        // The size before the push_back below is the index this finding is about to get.
        FRows[std::size_t(found.Row)].Findings.push_back(FFindings.size());
      }
      FFindings.push_back(found);
    }
    for (std::size_t missing = 0; missing < audit.Missing.size(); ++missing) {
      // The row keeps positions in this set's Audit.Missing, which Fill uses to look the copies
      // up.
      const TPathPlace place = PlaceOf(audit.Missing[missing].Shown);
      FRows[rowFor(checked, place.Config, place.Name)].Missing.push_back(missing);
    }
  }

  // The chosen module is remembered by its text, as its position may change. If it is gone,
  // findText gives -1 and max() falls back to item 0, all modules. Item i + 1 is module i of the
  // table, which ApplyFilters undoes by subtracting 1.
  const QString module = ModuleBox->currentText();
  ModuleBox->clear();
  ModuleBox->addItem("All modules");
  for (const TResourceModule& each : FTable.Modules())
    ModuleBox->addItem(each.Name.empty() ? QString("(the folder itself)") : QString::fromStdString(each.Name));
  ModuleBox->setCurrentIndex(std::max(0, ModuleBox->findText(module)));

  // Shows no rows yet; it gives the model the new densities, which ApplyFilters reads back from
  // it.
  FModel->SetRows(&FRows, &FFindings, densities, {});
  Grid->horizontalHeader()->resizeSection(0, 240);
  ApplyFilters();
  QApplication::restoreOverrideCursor();
}

void TProjectView::ApplyFilters()
{
  const int module = ModuleBox->currentIndex() - 1;  // -1: all
  const std::string rule = RuleBox->currentIndex() > 0 ? RuleBox->currentText().toStdString() : std::string();
  const bool findingsOnly = FindingsOnlyBox->isChecked();
  // One test serves both the rows and the list, so the two always agree on which findings count.
  const auto findingShown = [&](const TViewFinding& found) {
    return (module < 0 || FChecked[found.Checked].Module == std::size_t(module)) &&
           (rule.empty() || found.Finding->Rule == rule);
  };
  std::vector<int> shown;
  for (std::size_t i = 0; i < FRows.size(); ++i) {
    const TViewRow& row = FRows[i];
    if (module >= 0 && FChecked[row.Checked].Module != std::size_t(module))
      continue;
    const bool hasFinding = std::any_of(row.Findings.begin(), row.Findings.end(),
                                        [&](std::size_t f) { return findingShown(FFindings[f]); });
    // Choosing a rule hides rows without a finding of that rule even when the box is not ticked.
    // With neither set, every row of the module is shown, findings or not.
    if ((findingsOnly || !rule.empty()) && !hasFinding)
      continue;
    shown.push_back(int(i));
  }
  FModel->SetRows(&FRows, &FFindings, FModel->Densities(), std::move(shown));

  FindingsList->clear();
  // Runs in step with the list: item n shows the finding FFindings[FListed[n]]. Every addItem
  // therefore needs its push_back.
  FListed.clear();
  for (std::size_t i = 0; i < FFindings.size(); ++i) {
    const TViewFinding& found = FFindings[i];
    if (!findingShown(found))
      continue;
    const TAuditRule* each = FindAuditRule(found.Finding->Rule);
    auto* item = new QListWidgetItem(QString::fromStdString(
        found.Path + ": " + std::string(SeverityName(each ? each->Severity : TAuditSeverity::Warning)) + ": " +
        found.Finding->Rule + ": " + found.Finding->Message));
    item->setBackground(SeverityColour(SeverityOf(*found.Finding)));
    FindingsList->addItem(item);
    FListed.push_back(int(i));
  }
  // Counted over all source sets, whatever the filters show.
  std::size_t unread = 0;
  for (const TCheckedSet& set : FChecked)
    unread += set.Audit.Unread.size();
  QString status = QString("%1 resources, %2 findings").arg(FModel->rowCount()).arg(FListed.size());
  if (FChecked.empty())
    status = "No drawable or mipmap folders in " + QString::fromStdString(FProject);
  else if (unread != 0)
    status += QString("; %1 folders could not be read").arg(unread);
  StatusLabel->setText(status);
  // The model's reset dropped the selected cell silently, so the buttons are brought up to date by
  // hand.
  EnableControls();
}

// Moves the grid to the finding's cell. Nothing happens if the finding has no row or the row is
// filtered out.
void TProjectView::SelectFinding(int Item)
{
  if (Item < 0 || std::size_t(Item) >= FListed.size())
    return;
  const TViewFinding& found = FFindings[std::size_t(FListed[std::size_t(Item)])];
  const int visible = FModel->VisibleRow(found.Row);
  if (visible < 0)
    return;
  // Grid column 0 holds the name, so density column 2 is grid column 3, and a finding with column
  // -1 selects the name cell.
  const QModelIndex cell = FModel->index(visible, found.Column + 1);
  Grid->setCurrentIndex(cell);
  Grid->scrollTo(cell);
}

// The index in FRows of the grid's current row, or -1 when there is none.
int TProjectView::SelectedRow() const
{
  const QModelIndex current = Grid->currentIndex();
  return current.isValid() ? FModel->RowAt(current.row()) : -1;
}

// A fill button is enabled only if there is a missing copy to make: in the selected row for one,
// in some visible row for the other. The search stops at the first such row.
void TProjectView::EnableControls()
{
  const int row = SelectedRow();
  FillRowButton->setEnabled(row >= 0 && !FRows[std::size_t(row)].Missing.empty());
  bool any = false;
  for (int visible = 0; visible < FModel->rowCount() && !any; ++visible)
    any = !FRows[std::size_t(FModel->RowAt(visible))].Missing.empty();
  FillAllButton->setEnabled(any);
}

// All takes every visible row, so the filters limit what is filled; otherwise only the selected
// row counts. Returns false when nothing can be made or the user declines, and true once the
// writing has run, even if some copies failed.
bool TProjectView::Fill(bool All)
{
  // Each source set's missing copies, in the audit's order, as the command makes them.
  std::vector<std::vector<TMissingCopy>> missing(FChecked.size());
  {
    // A set for each source set removes duplicates and sorts: rows that bring 4, 1 and 4 leave 1
    // and 4, which is the audit's order.
    std::vector<std::set<std::size_t>> chosen(FChecked.size());
    const auto take = [&](const TViewRow& row) { chosen[row.Checked].insert(row.Missing.begin(), row.Missing.end()); };
    if (All) {
      for (int visible = 0; visible < FModel->rowCount(); ++visible)
        take(FRows[std::size_t(FModel->RowAt(visible))]);
    } else if (SelectedRow() >= 0) {
      take(FRows[std::size_t(SelectedRow())]);
    }
    for (std::size_t checked = 0; checked < FChecked.size(); ++checked)
      for (const std::size_t i : chosen[checked])
        missing[checked].push_back(FChecked[checked].Audit.Missing[i]);
  }
  QStringList writes;
  QStringList skips;
  TFillReport report;
  report.Written = [&writes](const std::string& path) { writes << QString::fromStdString(path); };
  report.Removed = [&writes](const std::string& path) { writes << "remove " + QString::fromStdString(path); };
  report.Skipped = [&skips](const std::string& shown, const std::string& reason) {
    skips << QString::fromStdString(shown + ": " + reason);
  };
  TFillOptions options;
  // The first pass writes nothing. It only collects, through the report's callbacks, what would be
  // written, removed and skipped, so that the question can list it.
  options.DryRun = true;
  for (std::size_t checked = 0; checked < FChecked.size(); ++checked)
    if (!missing[checked].empty())
      (void)FillMissingCopies(FChecked[checked].Resources, missing[checked], options, report);
  if (writes.isEmpty()) {
    ShowInformation(("No copy can be made." + (skips.isEmpty() ? QString() : "\n\n" + skips.join('\n'))).toStdString());
    return false;
  }
  QString question = QString("Fill writes %1:\n\n%2")
                         .arg(writes.size() == 1 ? QString("1 file") : QString("%1 files").arg(writes.size()))
                         .arg(writes.join('\n'));
  if (!skips.isEmpty())
    question += "\n\nand skips:\n\n" + skips.join('\n');
  if (!ShowQuestion((question + "\n\nWrite them?").toStdString()))
    return false;

  QStringList failures;
  // The real run needs other callbacks: the lists for the question are finished, and now only the
  // copies that were not made are of interest.
  report.Written = [](const std::string&) {};
  report.Removed = [](const std::string&) {};
  report.Skipped = [&failures](const std::string& shown, const std::string& reason) {
    failures << QString::fromStdString(shown + ": " + reason);
  };
  options.DryRun = false;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  int written = 0;
  for (std::size_t checked = 0; checked < FChecked.size(); ++checked)
    if (!missing[checked].empty())
      written += FillMissingCopies(FChecked[checked].Resources, missing[checked], options, report).Written;
  // Restored before Refresh, which sets and restores a wait cursor of its own, so that the error
  // box below does not appear under one.
  QApplication::restoreOverrideCursor();
  // Comes before the error box, so the grid behind it already shows the files that were made. The
  // rows, findings and audits used above are replaced here.
  Refresh();
  if (!failures.isEmpty())
    ShowError(QString("Fill wrote %1 files; these were not made:\n\n%2").arg(written).arg(failures.join('\n')).toStdString());
  return true;
}

}  // namespace quillfen
