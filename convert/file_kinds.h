// What kind of file a path holds: an archive, a drawing exchange file, a
// netlist, a job file, an HPGL plot, a Gerber file, an NC drill file of one
// of three dialects, an MDA file or an aperture list. Each test that
// recognises a kind records the file in a CFileInfo.
#pragma once

#include <string>

namespace convert {

class CFileInfo;

enum FileKind : int {
    kKindEnvironment = 0,
    kKindAperture = 1,
    kKindHpgl = 2,
    kKindGerber = 3,
    kKindExcellon = 4,
    kKindWessel = 5,
    kKindSiebMeyer = 6,
    kKindMda = 7,
    kKindExtendedGerber = 8,
    kKindZip = 9,
    kKindPak = 10,
    kKindArj = 11,
    kKindLzh = 12,
    kKindDxf = 13,
    kKindBin = 14,
    kKindJob = 15,
    kKindIpc = 16,
    kKindF04 = 17,
};
constexpr int kFileKindCount = 18;

// The kind names by index, ending with a null entry.
extern const char* const FileKindNames[kFileKindCount + 1];

// Records the file's kind in info; true only for an aperture list (then the
// type, or the template that recognised it, is given back too).
bool DetectFileKind(const std::string& path, int& type, bool& fromTemplate,
                    std::string& templateName, CFileInfo& info);
bool IsApertureListFile(const std::string& path, int& type, bool& fromTemplate,
                        std::string& templateName);
// Whether path is an aperture list: a wizard template reads it (then the
// template flag and name are set), or its built-in type is guessed and that
// type's parser recognises enough of it in a dry run.
bool DetectApertureList(const std::string& path, int& type, bool& fromTemplate,
                        std::string& templateName);
// The built-in guess and the dry run of the guessed type on the open
// gInputFile, with the run's exits caught (an exit is no aperture list).
bool TestApertureListContent(int& type);
// The file defines its apertures itself (RS-274X).
bool IsExtendedGerberFile(const std::string& path);

// The tests of DetectFileKind on the open input file; each returns true when
// it decided (whether or not it recorded a kind).
bool KindByName(const std::string& path, CFileInfo& info);
bool KindByHeader(const std::string& path, CFileInfo& info);
bool KindByPlotContent(const std::string& path, CFileInfo& info);
bool KindByNetlistContent(const std::string& path, CFileInfo& info);
// One pass of the plot-content test: the kind found, -1 when undecided.
int PlotContentPass(int tapeCode);

// Line tests on an upper-cased line (with its line feed when it had one).
bool HpglCommandAt(const std::string& line, const char* command);
bool HpglEdgeWedge(const std::string& line);
bool HpglLabelDirection(const std::string& line);
bool IsWesselLine(const std::string& line);

}  // namespace convert
