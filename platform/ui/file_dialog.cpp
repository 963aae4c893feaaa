/*
 * Runs Qt's file dialog on DOS paths and DOS patterns. BrowseForFile hands the filter text to
 * OpenDialog, which splits it into types and passes the pattern of the selected one to
 * WildcardFilter, the model between the file system and the list. Paths turn native on the way
 * into Qt and go through DrivePath on the way out.
 */
#include "platform/ui/file_dialog.h"

#include <algorithm>
#include <vector>

#include <QFileDialog>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QSortFilterProxyModel>

#include "platform/os/file_system.h"
#include "platform/os/path.h"
#include "platform/os/text.h"
#include "platform/os/wildcard.h"
#include "platform/ui/text.h"
#include "platform/ui/wait_cursor.h"
#include "platform/ui/widgets.h"

namespace tarnel::ui {
namespace {

constexpr std::string_view kFirstDrive = "C:\\";

// Lists the folders, and the files that match a DOS pattern. Qt's own patterns cannot say
// "without an extension".
class WildcardFilter : public QSortFilterProxyModel {
 public:
  using QSortFilterProxyModel::QSortFilterProxyModel;

  void SetPattern(std::string_view pattern) {
    pattern_ = pattern;
    invalidateFilter();
  }

  // The file model sorts folders first and sizes by number.
  void sort(int column, Qt::SortOrder order) override { sourceModel()->sort(column, order); }

 protected:
  // Folders pass whatever the pattern, or the user could not reach the files in them. "*. ; *.txt"
  // is split and trimmed into "*." and "*.txt", and one match is enough.
  bool filterAcceptsRow(int row, const QModelIndex& parent) const override {
    const auto* files = static_cast<const QFileSystemModel*>(sourceModel());
    const QModelIndex entry = files->index(row, 0, parent);
    const std::string name = FromQt(files->fileName(entry));
    return files->isDir(entry) || std::ranges::any_of(os::Split(pattern_, ';'), [&](auto pattern) {
             return os::MatchesWildcard(os::Trim(pattern), name);
           });
  }

 private:
  std::string pattern_ = "*.*";
};

class OpenDialog : public QFileDialog {
 public:
  OpenDialog(QWidget* parent, std::string_view filter) : QFileDialog(parent, "Open") {
    // Comes first, because only Qt's widget dialog takes a proxy model and has the name field that
    // accept looks up.
    setOptions(DontUseNativeDialog | HideNameFilterDetails | ReadOnly);
    setViewMode(List);  // The detail view cuts sizes and dates short.
    setProxyModel(wildcard_);

    QStringList names;
    const std::vector<std::string_view> parts = os::Split(filter, '|');
    // Takes the parts in pairs and stops at an empty description, as the closing "||" may leave
    // one, or when no full pair remains.
    for (size_t i = 0; i + 1 < parts.size() && !os::Trim(parts[i]).empty(); i += 2) {
      types_.push_back({ToQt(os::Trim(parts[i])), std::string(os::Trim(parts[i + 1]))});
      names.push_back(types_.back().description + " (*)");  // Qt itself lets everything through.
    }
    setNameFilters(names);
    connect(this, &QFileDialog::filterSelected, this, &OpenDialog::ApplyFilter);
    // The signal reports later choices only, so the type selected at the start is applied here.
    ApplyFilter();
  }

  void StartAt(std::string_view path) {
    const std::string_view folder = os::DirectoryPart(path);
    if (!folder.empty() && os::IsDirectory(folder)) {
      setDirectory(ToQt(os::NativePath(folder)));
      selectFile(ToQt(os::NativePath(path)));
    } else if (os::IsDirectory(kFirstDrive)) {
      setDirectory(ToQt(os::NativePath(kFirstDrive)));
    }
  }

  // The programs show paths in drive form, so the user may well type one.
  void accept() override {
    auto* name = findChild<QLineEdit*>("fileNameEdit");
    // Has to come before selectedFiles, which reads this field. If the field is not found, the
    // text stays as typed.
    if (name != nullptr && os::HasDrive(FromQt(name->text()))) {
      name->setText(ToQt(os::NativePath(FromQt(name->text()))));
    }
    const QStringList chosen = selectedFiles();
    // Without an existing folder the call just returns and the dialog stays open. The file itself
    // need not exist.
    if (!chosen.empty() && QFileInfo(chosen.front()).dir().exists()) QFileDialog::accept();
  }

 private:
  struct FileType {
    QString description;
    std::string pattern;
  };

  void ApplyFilter() {
    for (const FileType& type : types_) {
      // Compares only the start, because the names went to Qt with " (*)" added.
      if (selectedNameFilter().startsWith(type.description)) wildcard_->SetPattern(type.pattern);
    }
  }

  WildcardFilter* wildcard_ = new WildcardFilter(this);
  std::vector<FileType> types_;
};

}  // namespace

std::optional<std::string> BrowseForFile(QWidget* parent, std::string_view initialPath,
                                         std::string_view filter) {
  OpenDialog dialog(parent != nullptr ? parent : OwnerWindow(), filter);
  dialog.StartAt(initialPath);
  const WaitCursorPause pause;
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return os::DrivePath(FromQt(dialog.selectedFiles().value(0)));
}

}  // namespace tarnel::ui
