/*
 * Asks for the fixed point of a transformation and, for scaling, the two factors. Both dialogs
 * read the option byte when they are built and write their bits during a saving exchange. They
 * share the cursor bit, so a choice made in one comes up in the other.
 */
#include "app/dialogs/transform_center_dialog.h"

#include "app/dialogs/data_checks.h"
#include "engine/core/program_options.h"
#include "platform/ui/data_exchange.h"

namespace app {

namespace {

inline constexpr uint8_t kAboutCursorBit = 0x01;
inline constexpr uint8_t kScaleDCodesBit = 0x02;

uint8_t Options() { return engine::gOptions.gTransformOptions(); }

// Rewrites one bit and keeps the others: clearing 0x01 in 0x03 leaves 0x02.
void SetOption(uint8_t bit, bool on) {
    engine::gOptions.gTransformOptions() =
        static_cast<uint8_t>(on ? Options() | bit : Options() & ~bit);
}

// A factor must be larger than 0; the field keeps the focus otherwise.
void DdvScaleFactor(ui::DataExchange& dx, int id, double value) {
    // The comparison also refuses NaN, for which value > 0 is false.
    DdvCheckValue(dx, id, value, value > 0, "%g is not a valid scale factor", "larger than 0");
}

}  // namespace

// A null verb becomes an empty string, because std::string must not be built from null.
CTransformCenter::CTransformCenter(const char* verb)
    : ui::Dialog(kTransformCenterTemplate, nullptr), verb_(verb != nullptr ? verb : "") {
    centre_ = (Options() & kAboutCursorBit) != 0 ? 1 : 0;
}

bool CTransformCenter::OnInitDialog() {
    SetText(verb_ + " Selected Elements ");
    // The first letter picks the wording: "Rotate" gives "Rotate around", "Mirror" gives "Mirror
    // across".
    const bool around = !verb_.empty() && (verb_[0] == 'R' || verb_[0] == 'r');
    Item(kTransformCenterGroup).SetText(verb_ + (around ? " around" : " across"));
    return ui::Dialog::OnInitDialog();
}

void CTransformCenter::DoDataExchange(ui::DataExchange& dx) {
    ui::DdxRadio(dx, kCentreOfSelectionRadio, centre_);
    if (dx.IsSaving()) SetOption(kAboutCursorBit, centre_ == 1);
}

CScaleDimensions::CScaleDimensions(double x, double y)
    : ui::Dialog(kScaleDimensionsTemplate, nullptr), factorX(x), factorY(y) {
    centre_ = (Options() & kAboutCursorBit) != 0 ? 1 : 0;
    scaleDCodes_ = (Options() & kScaleDCodesBit) != 0;
}

void CScaleDimensions::DoDataExchange(ui::DataExchange& dx) {
    // Work on copies, so that a refused second factor does not leave the first one already
    // changed.
    double x = factorX;
    double y = factorY;
    ui::DdxText(dx, kScaleXEdit, x);
    DdvScaleFactor(dx, kScaleXEdit, x);
    ui::DdxText(dx, kScaleYEdit, y);
    DdvScaleFactor(dx, kScaleYEdit, y);
    ui::DdxRadio(dx, kScaleFromCentreRadio, centre_);
    ui::DdxCheck(dx, kScaleDCodesCheck, scaleDCodes_);
    if (!dx.IsSaving()) return;
    factorX = x;
    factorY = y;
    SetOption(kAboutCursorBit, centre_ == 1);
    SetOption(kScaleDCodesBit, scaleDCodes_);
}

}  // namespace app
