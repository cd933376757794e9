#pragma once
// The file list: the ordinary, visible files of Path whose names match Pattern without
// regard to case, in alphabetical order. Pattern may hold several patterns separated by
// ";" ("*.BMP;*.PCX"). Change is emitted after the list was filled anew for a new path
// or pattern; DblClick when a file line is double-clicked.
#include <QListWidget>

#include <string>
#include <vector>

class FileList : public QListWidget {
    Q_OBJECT
public:
    explicit FileList(QWidget* parent = nullptr);

    const std::string& Path() const { return path_; }
    // Lists the files of path. Returns false, leaving the list as it was, when path is not
    // a directory that can be read.
    bool SetPath(const std::string& path);
    const std::string& Pattern() const { return pattern_; }
    void SetPattern(const std::string& pattern);
    // Reads the directory again.
    void Refresh();

    int ListCount() const { return static_cast<int>(names_.size()); }
    int ListIndex() const { return currentRow(); }
    void SetListIndex(int index) { setCurrentRow(index); }
    // The file name of a line (no directory), empty when there is no such line.
    std::string List(int index) const;
    // The highlighted file's name, empty when none is highlighted.
    std::string FileName() const { return List(currentRow()); }

    // Whether name matches one of the ";"-separated patterns.
    static bool MatchesAny(const std::string& name, const std::string& patterns);

signals:
    void Change();
    void DblClick();

private:
    bool fill(const std::string& path);

    std::string path_;
    std::string pattern_ = "*.*";
    std::vector<std::string> names_;
};
