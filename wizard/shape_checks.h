// The checks of the values of one aperture row, shared by the dimension
// dialogs (on OK) and by the wizard's "Check for Errors" (without a dialog).
// Each answers true when the values are valid, else false with the message.
#pragma once

#include <string>

namespace wizard {

// Ten inches (25.4 for metric output) in the list's units.
double SizeLimit();

bool CheckCircleValues(double size, const std::string& secondText, const std::string& sizeLabel,
                       const std::string& secondLabel, std::string& message);
bool CheckDrillValues(double diameter, int toolCode, const std::string& toolType,
                      std::string& message);
bool CheckRoundedRectangleValues(double sizeX, double sizeY, double cornerRadius,
                                 std::string& message);
bool CheckTargetValues(double dimension, const std::string& targetId, std::string& message);
bool CheckThermalValues(double outer, double inner, double cutWidth, const std::string& cuts,
                        const std::string& angle, std::string& message);
// A text value ("<text>") or a file name relative to folder (the list's
// folder): an existing regular file, named without "..", blanks or a leading '/'.
bool CheckCustomValue(const std::string& value, const std::string& folder, std::string& message);
// A D code without its letter, or "?". The D04-D09 question is asked at most
// once while it is not yet settled.
bool CheckDCodeValue(const std::string& value);

// A custom value in text form: "<" text ">" with its first '>' last.
bool IsTextValue(const std::string& value);

// The leading whole number of a text (atoi), 0 when there is none; clamped to int.
int WholeNumber(const std::string& text);

}  // namespace wizard
