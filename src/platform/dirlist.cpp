/*
 * Keeps a directory path and its subdirectories as rows of one list: the parent chain first, then
 * the subdirectories. Opening a row turns it into a full path and hands it to SetPath, which reads
 * the directory before fill replaces the rows and the stored path. Row numbers and the public
 * index differ by the length of the parent chain, so parents_, subdirs_ and the rows must change
 * together.
 */
#include "platform/dirlist.h"

#include "platform/codepage.h"
#include "platform/paths.h"

#include <QDir>
#include <QFile>
#include <QKeyEvent>

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <memory>
#include <optional>

namespace {


std::string Absolute(const std::string& path) {
    // QDir would take an empty path as the current directory; here it means the root.
    const QString text = path.empty() ? QStringLiteral("/") : FromPathBytes(path);
    return QFile::encodeName(QDir::cleanPath(QDir(text).absolutePath())).toStdString();
}

bool IsDirectory(const std::string& path) {
    struct stat st{};
    // stat follows symbolic links, so a link to a directory counts as one.
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The visible subdirectories of dir, or nothing when dir cannot be read.
std::optional<std::vector<std::string>> ReadSubdirectories(const std::string& dir) {
    std::unique_ptr<DIR, int (*)(DIR*)> handle(::opendir(dir.c_str()), &::closedir);
    if (!handle) return std::nullopt;
    std::vector<std::string> names;
    while (const dirent* entry = ::readdir(handle.get())) {
        const std::string name = entry->d_name;
        // This also drops "." and "..", which readdir reports.
        if (name.empty() || name[0] == '.') continue;
        if (IsDirectory(JoinPath(dir == "/" ? std::string() : dir, name))) names.push_back(name);
    }
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        const std::string ua = AnsiUpper(a), ub = AnsiUpper(b);
        // Names equal but for case are ordered by their bytes, which keeps their order fixed.
        return ua != ub ? ua < ub : a < b;
    });
    return names;
}

// "/", "/home", "/home/ann" for "/home/ann".
std::vector<std::string> ParentChain(const std::string& path) {
    // For "/home/ann" the first slash found is at 5, giving "/home"; the next search finds none
    // and takes the size, 9, giving the whole path. "/" skips the loop.
    std::vector<std::string> chain{"/"};
    size_t at = 1;
    while (at < path.size()) {
        const size_t slash = std::min(path.find('/', at), path.size());
        chain.push_back(path.substr(0, slash));
        at = slash + 1;
    }
    return chain;
}

} // namespace

DirList::DirList(QWidget* parent) : QListWidget(parent) {
    connect(this, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* item) { openRow(row(item)); });
    // Falls back to the root when the current directory cannot be opened.
    if (!SetPath(QFile::encodeName(QDir::currentPath()).toStdString())) SetPath("/");
}

bool DirList::SetPath(const std::string& path) {
    const std::string absolute = ResolvePath(Absolute(path));
    if (!IsDirectory(absolute)) return false;
    auto subdirs = ReadSubdirectories(absolute);
    if (!subdirs) return false;
    // Compared before fill, which overwrites path_.
    const bool changed = absolute != path_;
    fill(ParentChain(absolute), std::move(*subdirs), absolute);
    if (changed) emit Change();
    return true;
}

void DirList::Refresh() {
    auto subdirs = ReadSubdirectories(path_);
    if (subdirs) fill(parents_, std::move(*subdirs), path_);
}

void DirList::fill(std::vector<std::string> parents, std::vector<std::string> subdirs,
                   const std::string& path) {
    // Silences the list's own signals during the rebuild. It ends with this method, so the Change
    // that SetPath emits afterwards still goes out.
    const QSignalBlocker quiet(this);
    clear();
    path_ = path;
    parents_ = std::move(parents);
    subdirs_ = std::move(subdirs);
    for (size_t level = 0; level < parents_.size(); ++level) {
        const std::string name = level == 0 ? "/" : PathFileName(parents_[level]);
        // Two spaces per level: "/home/ann" is indented by 4 and its subdirectories by 6.
        addItem(QString(static_cast<int>(level) * 2, ' ') + FromPathBytes(name));
    }
    const QString indent(static_cast<int>(parents_.size()) * 2, ' ');
    for (const std::string& name : subdirs_) addItem(indent + FromPathBytes(name));
    setCurrentRow(static_cast<int>(parents_.size()) - 1);
}

// With three parents, index 0 is row 3 and index -1 is row 2, the open directory.
int DirList::rowOf(int index) const {
    return static_cast<int>(parents_.size()) + index;
}

int DirList::ListIndex() const {
    const int open = static_cast<int>(parents_.size()) - 1;
    return currentRow() - open - 1;
}

void DirList::SetListIndex(int index) {
    const int row = rowOf(index);
    // An index without a row leaves the highlight where it is.
    if (row >= 0 && row < count()) setCurrentRow(row);
}

std::string DirList::List(int index) const {
    const int row = rowOf(index);
    const int parents = static_cast<int>(parents_.size());
    if (row < 0 || row >= parents + ListCount()) return std::string();
    if (row < parents) return parents_[static_cast<size_t>(row)];
    const std::string& name = subdirs_[static_cast<size_t>(row - parents)];
    // The root already ends in "/", so a second one is not added.
    return path_ == "/" ? "/" + name : path_ + "/" + name;
}

void DirList::openRow(int row) {
    const int open = static_cast<int>(parents_.size()) - 1;
    // Converts the row to the public index, which List turns back into a row: with three parents,
    // row 0 becomes -3, the root.
    const std::string target = List(row - open - 1);
    // A directory that cannot be read leaves the list as it was.
    if (!target.empty() && !SetPath(target)) setCurrentRow(open);
}

void DirList::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        openRow(currentRow());
        // Enter is not passed on to the base class.
        return;
    }
    QListWidget::keyPressEvent(event);
}
