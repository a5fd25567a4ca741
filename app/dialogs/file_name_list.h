// The list of paths a file chooser or a drop of files yields, in their
// order, each a full path of any length.
#pragma once

#include <string>
#include <vector>

namespace app {

class CFileDialog;

class CFileNameList {
  public:
    // One entry per path the dialog's run chose, in the dialog's order.
    void FromFileDialog(const CFileDialog& dialog);
    // One entry per dropped file, in drop order; a name that is not absolute
    // is completed against the current folder.
    void FromDroppedFiles(const std::vector<std::string>& drop);

    // Calls fn(path, index, count) for the entries in order; false as soon as
    // fn returns false, true otherwise (also for an empty list).
    template <typename Fn>
    bool ForEach(Fn&& fn) const {
        const int count = Count();
        for (int i = 0; i < count; ++i) {
            if (!fn(paths_[i].c_str(), i, count)) return false;
        }
        return true;
    }

    int Count() const { return static_cast<int>(paths_.size()); }
    const std::vector<std::string>& Paths() const { return paths_; }

  private:
    std::vector<std::string> paths_;
};

}  // namespace app
