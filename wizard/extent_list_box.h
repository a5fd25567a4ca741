// A list box whose horizontal extent (pixels) follows its widest string, so
// that a horizontal scroll bar reaches the end of every line.
#pragma once

#include <string>
#include <string_view>

#include "platform/ui/controls.h"

namespace wizard {

class CExtentListBox {
  public:
    // charWidth: the average character width of the list's font in pixels,
    // 0 when the list has no font.
    explicit CExtentListBox(ui::ListBox* list = nullptr, int charWidth = 7)
        : list_(list), charWidth_(charWidth) {}
    virtual ~CExtentListBox() = default;

    void Attach(ui::ListBox* list) { list_ = list; }
    ui::ListBox* List() const { return list_; }

    virtual int AddString(std::string_view text);
    virtual int DeleteString(int index);
    virtual int InsertString(int index, std::string_view text);
    virtual void ResetContent();

    int TextWidth(std::string_view text) const;
    int WidestText() const;
    int HorizontalExtent() const { return extent_; }

  private:
    ui::ListBox* list_;
    int charWidth_;
    int extent_ = 0;
};

}  // namespace wizard
