#pragma once
// The directory list: the path's parents from the root down, the path itself (open and
// highlighted), then its subdirectories in alphabetical order without regard to case.
// Hidden directories (names starting with ".") are not listed. As the original control
// numbers them, ListIndex -1 is the path itself, -2 its parent and so on up to the root,
// and 0 to ListCount() - 1 its subdirectories. A double click or Enter on a line opens it;
// Change is emitted each time Path changes.
#include <QListWidget>

#include <string>
#include <vector>

class DirList : public QListWidget {
    Q_OBJECT
public:
    explicit DirList(QWidget* parent = nullptr);

    // The open directory, absolute, without a trailing "/" ("/" for the root).
    const std::string& Path() const { return path_; }
    // Opens path (made absolute, case resolved). Returns false, leaving the list and Path
    // as they were and emitting nothing, when it is not a directory that can be read.
    bool SetPath(const std::string& path);
    // Reads the open directory again.
    void Refresh();

    // Number of subdirectories listed.
    int ListCount() const { return static_cast<int>(subdirs_.size()); }
    // The highlighted line as numbered above (-1 when the open directory is highlighted).
    int ListIndex() const;
    void SetListIndex(int index);
    // Full path of a line as numbered above; empty when there is no such line.
    std::string List(int index) const;

signals:
    void Change();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void fill(std::vector<std::string> parents, std::vector<std::string> subdirs,
              const std::string& path);
    int rowOf(int index) const;
    void openRow(int row);

    std::string path_;
    std::vector<std::string> parents_;  // root first, the open directory last
    std::vector<std::string> subdirs_;
};
