/*
 * Fills a combo box with "/" and the mount points of ready volumes. Rows and roots_ are rebuilt
 * together in Refresh, so a row number is also an index into roots_. SetDrive goes from a path to
 * its root and from there to the row.
 */
#include "platform/drivelist.h"

#include "platform/codepage.h"

#include <QFile>
#include <QStorageInfo>

#include <algorithm>

namespace {

// A plain prefix is not enough: "/mnt/ab" does not lie under "/mnt/a", because the character after
// the root must be "/".
bool LiesUnder(const std::string& path, const std::string& root) {
    if (root == "/") return !path.empty() && path[0] == '/';
    return path == root || (path.size() > root.size() && path.compare(0, root.size(), root) == 0 &&
                            path[root.size()] == '/');
}

} // namespace

DriveList::DriveList(QWidget* parent) : QComboBox(parent) {
    Refresh();
    connect(this, &QComboBox::currentIndexChanged, this, [this](int) { emit Change(); });
}

void DriveList::Refresh() {
    // Read before roots_ is replaced, since Drive looks the row up there; empty on the first fill,
    // which selects row 0.
    const std::string selected = Drive();
    std::vector<std::string> roots{"/"};
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        if (!volume.isValid() || !volume.isReady()) continue;
        const std::string root = QFile::encodeName(volume.rootPath()).toStdString();
        if (root.empty() || root[0] != '/') continue;
        if (std::find(roots.begin(), roots.end(), root) == roots.end()) roots.push_back(root);
    }
    // Leaves "/" at row 0, the fallback when the old selection is gone.
    std::sort(roots.begin() + 1, roots.end());
    // Emptying and refilling move the current index; Change is not emitted for that.
    const QSignalBlocker quiet(this);
    clear();
    roots_ = roots;
    for (const std::string& root : roots_) addItem(FromPathBytes(root));
    const auto at = std::find(roots_.begin(), roots_.end(), selected);
    setCurrentIndex(at == roots_.end() ? 0 : static_cast<int>(at - roots_.begin()));
}

std::string DriveList::Drive() const { return List(currentIndex()); }

std::string DriveList::List(int index) const {
    if (index < 0 || index >= static_cast<int>(roots_.size())) return std::string();
    return roots_[static_cast<size_t>(index)];
}

void DriveList::SetDrive(const std::string& path) {
    const std::string root = RootOf(path, roots_);
    const auto at = std::find(roots_.begin(), roots_.end(), root);
    if (at != roots_.end()) setCurrentIndex(static_cast<int>(at - roots_.begin()));
}

std::string DriveList::RootOf(const std::string& path, const std::vector<std::string>& roots) {
    std::string best = "/";
    for (const std::string& root : roots) {
        if (LiesUnder(path, root) && root.size() > best.size()) best = root;
    }
    return best;
}
