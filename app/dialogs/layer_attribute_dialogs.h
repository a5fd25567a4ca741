// Two attributes of one layer, each in a small dialog that stores it on OK:
// the layer's name (a file path, which Browse... picks) and its board layer
// number 0..99.
#pragma once

#include <string>

#include "platform/ui/dialog.h"

namespace app {

inline constexpr int kSetLayerNameTemplate = 318;
inline constexpr int kLayerNameEdit = 1363;
inline constexpr int kLayerNameBrowse = 1346;
inline constexpr int kBoardLayerTemplate = 476;
inline constexpr int kBoardLayerCombo = 1763;

class CSetLayerName : public ui::Dialog {
  public:
    explicit CSetLayerName(int layer);

    std::string name;

  protected:
    void DoDataExchange(ui::DataExchange& dx) override;
    void OnCommand(int id, ui::Notify code) override;
    // A file chooser on the present name; the path chosen becomes the name.
    void OnBrowse();

  private:
    int layer_;
};

class CBoardLayerNumber : public ui::Dialog {
  public:
    explicit CBoardLayerNumber(int layer);

  protected:
    bool OnInitDialog() override;
    void DoDataExchange(ui::DataExchange& dx) override;

  private:
    int layer_;
};

}  // namespace app
