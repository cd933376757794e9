#pragma once
// The drive list: a drop-down of the file-system roots this platform has, "/" first, then
// the mount points of the mounted volumes. Drive is the selected root; Change is emitted
// whenever it changes, by the user or by the program.
#include <QComboBox>

#include <string>
#include <vector>

class DriveList : public QComboBox {
    Q_OBJECT
public:
    explicit DriveList(QWidget* parent = nullptr);

    // Reads the mounted volumes again (the selection is kept when still there).
    void Refresh();
    // The selected root ("/" or a mount point).
    std::string Drive() const;
    // Selects the root that holds path (the longest mount point it lies under).
    void SetDrive(const std::string& path);
    int ListIndex() const { return currentIndex(); }
    void SetListIndex(int index) { setCurrentIndex(index); }
    std::string List(int index) const;

    // The root that holds path among roots (the longest that is a parent of it, or "/").
    static std::string RootOf(const std::string& path, const std::vector<std::string>& roots);

signals:
    void Change();

private:
    std::vector<std::string> roots_;
};
