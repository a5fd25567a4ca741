// A taught aperture-list type: how the wizard splits a report's lines into
// fields and what each field means, kept as a small text file (.wzd) in the
// wizard folder, whose file title is the type's name.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace wizard {

class WizardTemplate {
  public:
    WizardTemplate();
    virtual ~WizardTemplate() = default;

    // Reads the file at path into the record (name and path are the caller's).
    // The first line that does not scan ends the read with its message, shown
    // unless quiet; the fields read before it keep their new values. The
    // current units of the library are left alone.
    bool Read(bool quiet);
    // Whether the two would convert a list the same way.
    bool SameSettings(const WizardTemplate& other) const;

    std::string name;
    std::string path;
    std::int8_t unitsIndex = 0;
    std::int32_t startLine = 0;
    std::int32_t fixedColumns = 0;
    std::vector<std::uint32_t> breaks;
    std::int32_t tab = 0;
    std::int32_t space = 0;
    std::int32_t comma = 0;
    std::int32_t semicolon = 0;
    std::int32_t charToDigit = 0;
    std::int32_t digitToChar = 0;
    std::vector<std::string> otherSeparators;
    std::int32_t consecutiveAsOne = 0;
    std::string qualifier;
    std::int32_t apertureMode = 0;
    std::int32_t dcodeField = 0;
    std::int32_t shapeField = 0;
    std::int32_t customField = 0;
    std::int32_t xField = 0;
    std::int32_t yField = 0;
    std::int32_t holeField = 0;
    std::int32_t rotationField = 0;
    std::int32_t outerField = 0;
    std::int32_t innerField = 0;
    std::int32_t cutsField = 0;
    std::int32_t cutWidthField = 0;
    std::int32_t angleField = 0;
    std::int32_t innerDefault = 0;
    std::int32_t cutsDefault = 4;
    double cutWidthDefault = 0.015;
    std::int32_t angleDefault = 0;
    std::vector<std::string> foundShapes;
    std::vector<std::string> mappedShapes;
    std::int32_t guessMode = 0;
    std::vector<std::string> guessStrings;
    std::int32_t guessCount = 4;
};

// The qualifier text that stands for none.
inline constexpr const char* kNoQualifier = "{none}";
// Longest shape name (found or mapped) and guess string a template file holds.
inline constexpr std::size_t kTemplateWordLimit = 50;

// Checks of what the user enters, so that every template written reads back
// the same; each gives the reason for a refusal, empty when accepted.
std::string CheckTypeName(const std::string& typeName);
std::string CheckOtherSeparator(const std::string& separator);
std::string CheckShapeName(const std::string& shapeName);
std::string CheckGuessString(const std::string& guess);
// The first refusal over the whole template, empty when it can be written.
std::string CheckTemplate(const WizardTemplate& t);

// The text of the .wzd file (lines ended by '\n'; the file has CRLF).
std::string FormatWizardTemplate(const WizardTemplate& t);

// Writes t as typeName into the wizard folder (asking for the folder when
// none is set), with the overwrite question unless noOverwriteQuestion.
bool WriteWizardTemplate(const WizardTemplate* t, const std::string& typeName,
                         bool noOverwriteQuestion);
// Writes t back to the file it was read from (t.path), without questions.
bool RewriteWizardTemplate(const WizardTemplate& t);

// The path of the template typeName in folder.
std::string WizardTemplatePath(const std::string& folder, const std::string& typeName);

// Stores the wizard folder as the user's setting; false when it cannot be kept.
bool SetWizardDirectory(const std::string& folder);
bool IsDirectory(const char* path);

}  // namespace wizard
