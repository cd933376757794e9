/*
 * Shows the regular files of one directory that match a pattern. SetPath, SetPattern and Refresh
 * all end in fill, which reads the directory first and replaces path_, names_ and the rows
 * together only when it could be opened. Row numbers therefore index names_, which keeps the file
 * names as bytes.
 */
#include "platform/filelist.h"

#include "platform/codepage.h"
#include "platform/paths.h"

#include <QDir>
#include <QFile>

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <memory>

namespace {


// stat follows links, so a link to a regular file counts, while a directory or a dangling link
// does not.
bool IsRegularFile(const std::string& path) {
    struct stat st{};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

} // namespace

FileList::FileList(QWidget* parent) : QListWidget(parent) {
    connect(this, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem*) { emit DblClick(); });
    fill(QFile::encodeName(QDir::currentPath()).toStdString());
}

bool FileList::MatchesAny(const std::string& name, const std::string& patterns) {
    size_t start = 0;
    while (start <= patterns.size()) {
        // Without another ";" the part runs to the end of the text; start then becomes size + 1,
        // which ends the loop.
        const size_t end = std::min(patterns.find(';', start), patterns.size());
        std::string one = patterns.substr(start, end - start);
        // A part of blanks only is erased whole here, as npos is the count, and is then skipped.
        one.erase(0, one.find_first_not_of(' '));
        one.erase(one.find_last_not_of(' ') + 1);
        if (!one.empty() && MatchesPattern(name, one)) return true;
        start = end + 1;
    }
    return false;
}

bool FileList::SetPath(const std::string& path) {
    const QString text = path.empty() ? QStringLiteral("/") : FromPathBytes(path);
    const std::string absolute = ResolvePath(
        QFile::encodeName(QDir::cleanPath(QDir(text).absolutePath())).toStdString());
    return fill(absolute);
}

void FileList::SetPattern(const std::string& pattern) {
    pattern_ = pattern;
    fill(path_);
}

void FileList::Refresh() { fill(path_); }

bool FileList::fill(const std::string& path) {
    std::unique_ptr<DIR, int (*)(DIR*)> handle(::opendir(path.c_str()), &::closedir);
    if (!handle) return false;
    const std::string dir = path == "/" ? std::string() : path;
    std::vector<std::string> names;
    while (const dirent* entry = ::readdir(handle.get())) {
        const std::string name = entry->d_name;
        if (name.empty() || name[0] == '.') continue;
        if (MatchesAny(name, pattern_) && IsRegularFile(JoinPath(dir, name))) names.push_back(name);
    }
    // Names that differ only in case are ordered by their bytes, so the result does not depend on
    // the order readdir gives.
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        const std::string ua = AnsiUpper(a), ub = AnsiUpper(b);
        return ua != ub ? ua < ub : a < b;
    });
    {
        const QSignalBlocker quiet(this);
        clear();
        path_ = path;
        names_ = std::move(names);
        for (const std::string& name : names_) addItem(FromPathBytes(name));
    }
    // Sent after the blocker's scope has ended, when path, names and rows agree.
    emit Change();
    return true;
}

std::string FileList::List(int index) const {
    if (index < 0 || index >= ListCount()) return std::string();
    return names_[static_cast<size_t>(index)];
}
