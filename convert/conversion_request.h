// The two conversion entries of the library: the interactive one, which asks
// for the list and its type unless the options name them, and the automatic
// one, which finds the aperture list that belongs to a Gerber file.
#pragma once

#include <string>
#include <vector>

#include "convert/kestrelite.h"

namespace convert {

// The environment file the last conversion call wrote ("" when none).
extern std::string gReturnedEnvironmentPath;

unsigned char RunKestrelite(ConvertRequest* request);
unsigned char RunAutoKestrelite(ConvertRequest* request);

void ReadConvertRequest(const ConvertRequest& request);
void ApplyRequestUnits(bool fromTemplate, int type, const ConvertRequest& request);
bool LaunchConversion(const std::string& path, bool applyUnits, bool fromTemplate, bool wizard,
                      const std::string& typeName);
void ReturnConvertResults(ConvertRequest& request);
bool RunApertureWizard(bool fromTemplate, const std::string& typeName);

// The folder of the wizard templates ("" when none is set), and the titles
// of the templates in a folder (the wizard folder when empty).
std::string GetWizardDirectory();
void ListWizardTemplates(std::vector<std::string>& titles, const std::string& folder);

void ResetConversionRequest();

}  // namespace convert
