/*
 * A flat two-column table model of pictures, and the free helpers the viewer uses around it. Each
 * row keeps a file's name and its location, the part of its folder below the model's root, ending
 * with '/', or "" for a file lying in the root itself. Rows come in batches through append, are
 * renamed in place by setName and taken out by removeRows. fullPath joins root, location and name,
 * and rowOfPath finds a row back from such a path.
 */
#include "tools/PictureList.h"

#include "platform/core/Color.h"
#include "platform/files/Files.h"
#include "program/StaticUnit.h"

#include <QDir>

#include <cmath>
#include <limits>

namespace {

// Every other row is tinted so that long lists stay readable.
constexpr qb::TColor kEvenRowColor = 0x00F9EFEC;

// cleanPath folds duplicate and trailing separators and "." and ".." parts, so two spellings of
// one path compare equal in rowOfPath.
QString tidyPath(const QString& path) {
    return QDir::cleanPath(path);
}

}  // namespace

PictureListModel::PictureListModel(QObject* parent) : QAbstractTableModel(parent) {}

// Only the invisible root has children, so the model stays a flat list.
int PictureListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int PictureListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : 2;
}

// The name column shows the row's name and every other column shows its location.
QVariant PictureListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) {
        return {};
    }
    const PictureRow& r = row(index.row());
    switch (role) {
        case Qt::DisplayRole:
            return qb::shownFileName(index.column() == NameColumn ? r.name : r.location);
        case Qt::ToolTipRole:
            // The columns cut long names and locations short: the row's tip holds both whole.
            return qb::shownFileName(r.location + r.name);
        case Qt::BackgroundRole:
            // Rows 0, 2, 4 and so on get the tint, and the odd rows keep the view's own
            // background.
            if (index.row() % 2 == 0) {
                return qb::toQColor(kEvenRowColor);
            }
            return {};
        default:
            return {};
    }
}

QVariant PictureListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) {
        return {};
    }
    return section == NameColumn ? QStringLiteral("Name") : QStringLiteral("Location");
}

void PictureListModel::clear() {
    beginResetModel();
    rows_.clear();
    endResetModel();
}

// Every row of the caller's batch is moved in and the batch is emptied, so the caller can refill
// the same vector. An empty batch announces nothing. For example, 3 rows added to 5 are announced
// as rows 5 to 7.
void PictureListModel::append(std::vector<PictureRow>& rows) {
    if (rows.empty()) {
        return;
    }
    const int first = rowCount();
    beginInsertRows({}, first, first + static_cast<int>(rows.size()) - 1);
    for (PictureRow& r : rows) {
        rows_.push_back(std::move(r));
    }
    endInsertRows();
    rows.clear();
}

// The index is not checked: it must be a current row.
void PictureListModel::setName(int index, const QString& name) {
    rows_[static_cast<std::size_t>(index)].name = name;
    const QModelIndex cell = this->index(index, NameColumn);
    emit dataChanged(cell, cell);
}

bool PictureListModel::removeRows(int first, int count, const QModelIndex& parent) {
    // Nested parents, negative starts, empty counts and ranges past the end are refused unchanged.
    // For example, first 3 and count 2 in 4 rows gives 5 > 4, so it returns false.
    if (parent.isValid() || first < 0 || count <= 0 || first + count > rowCount()) {
        return false;
    }
    beginRemoveRows({}, first, first + count - 1);
    const auto begin = rows_.begin() + first;
    rows_.erase(begin, begin + count);
    endRemoveRows();
    return true;
}

QString PictureListModel::fullPath(int index) const {
    const PictureRow& r = row(index);
    // For example, root "/app/Pictures/", location "Trip/" and name "a.jpg" give
    // "/app/Pictures/Trip/a.jpg".
    return root_ + r.location + r.name;
}

// Returns the first row whose joined path cleans to the same text, compared exactly, or -1 when
// none does.
int PictureListModel::rowOfPath(const QString& path) const {
    const QString wanted = tidyPath(path);
    const QString name = wanted.mid(wanted.lastIndexOf(QLatin1Char('/')) + 1);
    for (int i = 0; i < rowCount(); ++i) {
        // The name first: a list of thousands is searched at every picture shown.
        if (row(i).name == name && tidyPath(fullPath(i)) == wanted) {
            return i;
        }
    }
    return -1;
}

bool IsListedPictureName(const QString& fileName) {
    const QString ext = FileExtension(fileName);
    // Only these two extensions are listed.
    return ext == QLatin1String("jpg") || ext == QLatin1String("bmp");
}

// For example, root "/p/" and "/p/Trip/a.jpg" split at the last '/' into name "a.jpg" and location
// "Trip/".
PictureRow PictureRowOf(const QString& root, const QString& filePath) {
    const qsizetype slash = filePath.lastIndexOf(QLatin1Char('/'));
    PictureRow r;
    r.name = filePath.mid(slash + 1);
    r.location = filePath.mid(root.size(), slash + 1 - root.size());
    return r;
}

bool IsAcceptableFileName(const QString& name) {
    return qb::isPlainFileName(name) && !name.contains(QLatin1Char('\\'));
}

// The typed text loses its extension, as StripExtension removes it, and the picture's own
// extension goes back on. The name is checked both before and after the extension is added. A
// typed '/' is refused, and the result stays in the picture's folder.
std::optional<QString> RenameTarget(const QString& picturePath, const QString& typed) {
    const QString name = StripExtension(typed);
    if (!IsAcceptableFileName(name) || typed.contains(QLatin1Char('/'))) {
        return std::nullopt;
    }
    const QString ext = FileExtension(picturePath);
    const QString fileName = ext.isEmpty() ? name : name + QLatin1Char('.') + ext;
    if (!IsAcceptableFileName(fileName)) {
        return std::nullopt;
    }
    const qsizetype slash = picturePath.lastIndexOf(QLatin1Char('/'));
    return picturePath.left(slash + 1) + fileName;
}

// Seconds become whole milliseconds, truncated. For example, "2.5" gives 2500, "0.1" gives 100 and
// is raised to 500, and so is any negative value. Huge values stop at the largest int. Text that
// does not parse, or infinities, give nothing.
std::optional<int> SlideShowIntervalOf(const QString& seconds) {
    bool ok = false;
    const double value = seconds.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value)) {
        return std::nullopt;
    }
    const double ms = std::trunc(value * 1000.0);
    if (ms < 500.0) {
        return 500;
    }
    if (ms >= static_cast<double>(std::numeric_limits<int>::max())) {
        return std::numeric_limits<int>::max();
    }
    return static_cast<int>(ms);
}

// Negative when the picture is larger than the room. For example, room 600 and size 400 give 100,
// and size 800 gives -100.
int CenterOffset(int client, int size) {
    return (client - size) / 2;
}
