// A modal choice of one text from a list: a simple combo box (an edit field
// over a list that is always shown) under the caption as title. The user
// picks an item or types the start of one; OK writes its index.
//
//     int index = gEnvFileVersionIndex;
//     CChoiceList choose("Env File Version", kVersions, &index, nullptr);
//     if (choose.DoModal() == ui::IDOK) gEnvFileVersionIndex = index;
#pragma once

#include "platform/ui/dialog.h"

namespace app {

inline constexpr int kChoiceListTemplate = 280;
inline constexpr int kChoiceCombo = 1030;

class CChoiceList : public ui::Dialog {
  public:
    // items: a null-terminated list of texts; *index is the item shown
    // first, and on OK the one chosen (kept when the text names none).
    CChoiceList(const char* caption, const char* const* items, int* index, ui::Window* parent);

  protected:
    bool OnInitDialog() override;
    void OnOK() override;

  private:
    const char* caption_;
    const char* const* items_;
    int* index_;
};

}  // namespace app
