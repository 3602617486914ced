// The project view: every drawable and mipmap resource of every module and
// source set, one row a resource and one column a density, each cell a
// thumbnail with its pixel size; check's findings colour the cells and are
// listed with their messages; Fill makes the missing copies as the command's
// fill does, after showing the files it will write.
//
// Opening reads headers only through the resource table and the audit;
// thumbnails are made when a cell is first shown, one file at a time, on a
// thread of the view's own pool, so a project of thousands of resources opens
// at once and is never decoded whole.
#pragma once

#include "core/ProjectCheck.h"

#include <QAbstractTableModel>
#include <QDialog>
#include <QHash>
#include <QImage>
#include <QThreadPool>

#include <map>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QTableView;

namespace quillfen {

// One row: a resource in one source set, in one configuration other than density.
struct TViewRow {
  std::size_t Checked = 0;   // its source set among the view's TCheckedSets
  std::string Config;        // the folder less its density: "drawable", "mipmap-night"
  std::string Name;          // "ic_star"
  std::string Shown;         // "app/src/main/res: drawable/ic_star"
  std::vector<std::vector<const TResourceEntry*>> Cells;  // per column; several when files conflict
  std::vector<std::size_t> Findings;  // its findings, as indices into the view's list
  std::vector<std::size_t> Missing;   // its missing copies, as indices into its set's Missing
};

// A finding of check, where it stands in the grid.
struct TViewFinding {
  std::size_t Checked = 0;
  const TAuditFinding* Finding = nullptr;
  std::string Path;   // as check shows it: "app/src/main/res/drawable-hdpi/ic_star.png"
  int Row = -1;       // among all rows, or -1 when it names no resource (a folder)
  int Column = -1;    // its density's column, or -1
};

// The grid's model: the rows the filters leave, thumbnails made on demand.
class TProjectGridModel : public QAbstractTableModel {
  Q_OBJECT

public:
  // The roles beyond Qt's: the cell's severity (0 none, 1 warning, 2 error).
  static constexpr int SeverityRole = Qt::UserRole + 1;

  explicit TProjectGridModel(QObject* Parent = nullptr);
  ~TProjectGridModel() override;

  void SetRows(const std::vector<TViewRow>* Rows, const std::vector<TViewFinding>* Findings,
               std::vector<int> Densities, std::vector<int> Shown);
  [[nodiscard]] const std::vector<int>& Densities() const { return FDensities; }
  // The visible row of a row among all, or -1.
  [[nodiscard]] int VisibleRow(int Row) const;
  // The row among all of a visible row.
  [[nodiscard]] int RowAt(int Visible) const { return FShown[std::size_t(Visible)]; }
  // True while thumbnails are being made.
  [[nodiscard]] bool Busy() const { return !FPending.isEmpty(); }
  // Files may have changed: thumbnails are made again as cells are shown.
  void ForgetThumbnails();
  // Waits for the thumbnails asked for so far and takes them in.
  void WaitForThumbnails();

  [[nodiscard]] int rowCount(const QModelIndex& Parent = {}) const override;
  [[nodiscard]] int columnCount(const QModelIndex& Parent = {}) const override;
  [[nodiscard]] QVariant data(const QModelIndex& Index, int Role) const override;
  [[nodiscard]] QVariant headerData(int Section, Qt::Orientation Orientation, int Role) const override;

private:
  struct TThumbnail {
    QImage Picture;
    QString Size;  // "48 x 48", or what the file is when it has no picture
  };
  void RequestThumbnail(const TResourceEntry& Entry) const;
  void TakeThumbnail(const QString& Path, const TThumbnail& Thumbnail);
  [[nodiscard]] int Severity(int Row, int Column) const;

  const std::vector<TViewRow>* FRows = nullptr;
  const std::vector<TViewFinding>* FFindings = nullptr;
  std::vector<int> FDensities;
  std::vector<int> FShown;
  std::vector<int> FVisibleOf;
  mutable QHash<QString, TThumbnail> FThumbnails;
  mutable QHash<QString, bool> FPending;
  mutable QThreadPool FPool;
};

class TProjectView : public QDialog {
  Q_OBJECT

public:
  explicit TProjectView(std::string Project, QWidget* Parent = nullptr);
  ~TProjectView() override;

  // Reads the project again and audits it.
  void Refresh();
  // Every row and finding, whatever the filters show.
  [[nodiscard]] const std::vector<TViewRow>& Rows() const { return FRows; }
  [[nodiscard]] const std::vector<TViewFinding>& Findings() const { return FFindings; }
  [[nodiscard]] TProjectGridModel& Model() const { return *FModel; }
  // Fill's work for the rows shown (All) or the selected row: the files
  // listed in a question, then written; true when it wrote.
  bool Fill(bool All);

private:
  void BuildControls();
  void ApplyFilters();
  void SelectFinding(int Item);
  void EnableControls();
  [[nodiscard]] int SelectedRow() const;

  std::string FProject;
  TResourceTable FTable;
  std::vector<TCheckedSet> FChecked;
  std::vector<TViewRow> FRows;
  std::vector<TViewFinding> FFindings;
  std::vector<int> FListed;  // the findings the list shows, in order

  TProjectGridModel* FModel = nullptr;
  QComboBox* ModuleBox = nullptr;
  QComboBox* RuleBox = nullptr;
  QCheckBox* FindingsOnlyBox = nullptr;
  QTableView* Grid = nullptr;
  QListWidget* FindingsList = nullptr;
  QLabel* StatusLabel = nullptr;
  QPushButton* FillRowButton = nullptr;
  QPushButton* FillAllButton = nullptr;
  QPushButton* RefreshButton = nullptr;
};

}  // namespace quillfen
