// The header pass that runs before a list's parser: the number format, the
// units and the layers a report names, by the rules of its source type, and
// the units (and wheel size) questions when neither the report nor the
// caller's options tell.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace convert {

// What one header pass knows while it runs.
struct HeaderPass {
    bool keepUnits = false;
    int unitsMode = 0;
    bool sameUnits = false;
    // The report named its units: no question is needed.
    bool unitsFound = false;

    // The caller does not know the units yet, so a question may be asked.
    bool UnitsUnsettled() const;
};

// False when a question was cancelled (the run then produces nothing).
bool ReadReportHeader(int type, bool keepUnits, int unitsMode, bool sameUnits);
bool SettleReportUnits(const HeaderPass& pass, int index);
bool AskReportUnits();
// The wheel size from the option "Wheel" or the wheel dialog; false on Cancel.
bool AskWheelSize();

// Appends a layer node: the next number and its colour, flags 1.
void AddEnvLayer(const std::string& name);
// Appends a layer node with the number, colour and flags a report gives.
void AddEnvLayerNode(std::uint32_t number, std::uint32_t colour, std::uint32_t flags,
                     const std::string& name);
void CollectEnvLayers(const std::string& firstName);
void CollectEnvLayersAfterNextLine();
bool IsDrillReportHeader();
int NumberWordValue(std::string& text);
void SetCoordinateModeLetter(char letter);
void SetZeroOmissionLetter(char letter);
// The digits of the number format, each at most 9.
void SetFormatDigits(std::uint32_t integerDigits, std::uint32_t decimalDigits);

// Row of WheelSizeNames.
extern int gWheelSizeIndex;

// The header rules of one source type, one per row of the source types;
// false ends the pass with false.
using HeaderRule = bool (*)(HeaderPass& pass);
// The rules of a type whose rules this build does not have: nothing is read.
bool HeaderRulesNotAvailable(HeaderPass& pass);

void ResetReportHeaderState();

}  // namespace convert
