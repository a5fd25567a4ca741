// The classified files of a folder: one record per file with its kind and,
// for Gerber and drill files, the number format and board size found by
// looking at its coordinates.
#pragma once

#include <string>
#include <vector>

#include "convert/import_directory_settings.h"

namespace convert {

// Zero omission of a record: trailing omitted, leading omitted, none, decimal point.
extern const char* const ZeroOmissionNames[5];

struct FileRecord {
    std::string name;
    int kind = 0;
    std::string sizeText;
    unsigned char sizePlausible = 1;
    unsigned char noFormat = 0;
    unsigned char inch = 0;
    int intDigits = 2;
    int decDigits = 4;
    unsigned char absolute = 1;
    unsigned char arcs360 = 0;
    int zeroOmission = 1;
    int tapeCode = 0;
};

// Extents of the coordinates seen, in the file's units.
struct CoordinateExtents {
    double highX = 0, lowX = 0, highY = 0, lowY = 0;
};

// What the digits of the coordinate texts showed.
struct DigitStats {
    bool leadingZero = false;
    bool trailingZero = false;
    bool decimal = false;
    int maxDigits = 0;
};

// What a scan of Gerber coordinates collects.
enum class GerberScan { Statistics, IntegerExtents, RealExtents };

class CFileInfo {
  public:
    CFileInfo() = default;
    virtual ~CFileInfo() = default;

    // Empties the lists and loads the settings of the application.
    void Reset(const std::string& applicationName);
    // Records the file with the kind; the kinds with an analyser measure the
    // open input file (read with the tape code) first.
    void AddFile(int kind, const std::string& path, int tapeCode);
    FileRecord GetRecord(std::size_t index) const;
    // "name=KIND, ..." over the records, each name once at the place of its
    // last record; names that the option format cannot hold (',' or '=')
    // are left out.
    std::string ToOptionString() const;

    void AnalyseGerber(FileRecord& record);
    void AnalyseExcellon(FileRecord& record);
    void AnalyseSiebMeyer(FileRecord& record);
    void AnalyseWessel(FileRecord& record);
    // The coordinate scans of the open input file (Gerber blocks or drill
    // lines, read with the record's tape code) and their number texts.
    void ScanGerberCoordinates(GerberScan mode, FileRecord& record, DigitStats& stats,
                               CoordinateExtents& extents) const;
    void ScanExcellonCoordinates(FileRecord& record, CoordinateExtents& extents, int digits) const;
    void ScanSiebMeyerCoordinates(FileRecord& record, CoordinateExtents& extents, int digits) const;
    void ScanWesselCoordinates(FileRecord& record, CoordinateExtents& extents, int digits) const;
    // The number text after the letter at position: digits, signs and points,
    // at most 200 characters; position is left on the first other character.
    static std::string CopyNumberText(const std::string& text, std::size_t& position);

    // The zero omission, a scan of the drill file's holes and the board size.
    using DrillScan = void (CFileInfo::*)(FileRecord&, CoordinateExtents&, int) const;
    void MeasureDrillFile(FileRecord& record, const DigitStats& stats, DrillScan scan) const;

    void SetBoardSizeText(FileRecord& record, const CoordinateExtents& extents) const;
    void FinishBoardSize(FileRecord& record, const CoordinateExtents& extents, bool decimal,
                         int totalDigits) const;

    CDlgImportDirectoryInfo settings;
    std::vector<FileRecord> records;
    std::vector<std::string> otherNames;
};

// The name a record shows: the file name of the path.
std::string DisplayNameOf(const std::string& path);

// The next Gerber block (up to a '*', line ends dropped, at most 500
// characters); false at the end of the input with nothing read.
bool ReadGerberBlock(int tapeCode, std::string& block);

// A line that reads as "M%d": its code.
bool ReadMCode(const std::string& line, int& code);

// Number texts of coordinates.
int DigitCount(const std::string& text);
void CollectDigitStats(const std::string& text, DigitStats& stats);
void SettleZeroOmission(FileRecord& record, const DigitStats& stats, CoordinateExtents& extents);
double CoordinateTextToInt(const std::string& text, const FileRecord& record, int digits);
double ScaleCoordinate(const FileRecord& record, double value, int totalDigits);
double CoordinateTextToReal(const std::string& text, const FileRecord& record, double& position);
void InitCoordinateExtents(CoordinateExtents& extents, int digits);

}  // namespace convert
