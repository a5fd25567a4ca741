// Entries of D codes: one D code number, with a button that picks it from the
// list of the job's D codes; and a set of D codes as text ("10-12, 20",
// "All"), with a button that picks them from that list.
#pragma once

#include <string>

#include "platform/ui/dialog.h"

namespace engine {
class CDCodeRangeList;
}

namespace app {

inline constexpr int kDCodeEntryTemplate = 464;
inline constexpr int kDCodeNumberEdit = 1320;
inline constexpr int kDCodeBrowseButton = 1321;
inline constexpr int kDCodeListEntryTemplate = 478;
inline constexpr int kDCodeListEdit = 1322;
inline constexpr int kDCodeListChooseButton = 1323;

class CDCodeEntry : public ui::Dialog {
  public:
    // caption null keeps the template's title; without withBrowse the browse
    // button is taken away. *target is shown, and written on OK.
    CDCodeEntry(int* target, const char* caption, bool withBrowse);

    int value = 0;

  protected:
    bool OnInitDialog() override;
    void DoDataExchange(ui::DataExchange& dx) override;
    void OnOK() override;
    void OnCommand(int id, ui::Notify code) override;

  private:
    int* target_;
    const char* caption_;
    bool withBrowse_;
};

class CDCodeListEntry : public ui::Dialog {
  public:
    // The edit starts with the list's text; OK reads the text back into it.
    CDCodeListEntry(const char* caption, engine::CDCodeRangeList* list);

    std::string text;

  protected:
    bool OnInitDialog() override;
    void OnOK() override;
    void OnCommand(int id, ui::Notify code) override;

  private:
    engine::CDCodeRangeList* list_;
    const char* caption_;
};

}  // namespace app
