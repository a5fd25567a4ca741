/* The exports of the conversion library libkestrelite, with the two records
 * a caller fills. The program, the library and its driver include this one
 * header; every export has C linkage and can be looked up by name with
 * dlsym. Strings the library returns belong to it: kind names are constant,
 * the other texts stay valid until the next call of an export of the same
 * group (see each export). No C++ exception leaves an export. */
#ifndef KESTRELITE_H
#define KESTRELITE_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The request of a conversion, owned and filled by the caller. */
typedef struct ConvertRequest {
    unsigned char applyUnits;  /* 1: the units fields below apply (Kestrelite only) */
    uint32_t messageMode;      /* the caller's messages mode; not read */
    unsigned char formatFlags; /* number format of the Gerber data; bit 2 = metric */
    uint32_t integerDigits;
    uint32_t decimalDigits;
    unsigned char allowD4to9;        /* in/out: D codes 4 to 9 may be defined */
    unsigned char autoLoad;          /* in/out: load the Gerber files the list names */
    const char* gerberPath;          /* AutoKestrelite: the Gerber file */
    unsigned char aperturesInGerber; /* AutoKestrelite: the apertures are in that file */
    unsigned char sameUnits;         /* all aperture files share unitsIndex */
    unsigned char unitsUnknown;      /* with sameUnits: take the units from the report */
    double unitsIndex;               /* in/out: units index 0..9 */
    const char* optionsIn;           /* option string, or null */
    const char* optionsOut;          /* out: valid until the next conversion call */
    /* out: absolute path of the environment file this call wrote (a name of
     * its own in the converted list's folder), "" when none was written. The
     * caller reads and deletes that file; the text stays valid until the next
     * conversion call. */
    const char* environmentPath;
} ConvertRequest;

/* Shows a prompt text in the caller's status bar (the scan results dialog's
 * control prompts); context is the request's statusContext. */
typedef void (*KestreliteStatusText)(void* context, const char* text);

/* The request of GetImportDirectoryInformation, owned by the caller. */
typedef struct ImportDirectoryRequest {
    /* in: where the folder choice starts; out: the folder used (KESTRELITE_PATH_SIZE) */
    char folder[260];
    /* the caller's part of the settings key */
    const char* applicationName;
    /* out: the library's record array (std::vector<convert::FileRecord>) */
    const void* records;
    /* out: all aperture files use the same units */
    unsigned char sameUnits;
    /* or null: no status bar (and no tool tips) */
    KestreliteStatusText statusText;
    void* statusContext;
    /* option string, or null */
    const char* optionsIn;
    /* out: valid until the next conversion or directory call */
    const char* optionsOut;
} ImportDirectoryRequest;

unsigned char Kestrelite(ConvertRequest* request);
unsigned char AutoKestrelite(ConvertRequest* request);
/* A kind name ("GERBER", "NC-Excellon", ...), or "" when the kind is not known. */
const char* FileType(const char* path);
/* The files of a folder with their kinds ("name=KIND, ..."). */
const char* ExploreDirectory(const char* folder);
/* The same after the user's review; "" when cancelled, null when out of memory. */
const char* GetImportDirectoryInformation(ImportDirectoryRequest* request);
/* Unpacks a zip archive into a new folder whose path goes to folder, a
 * buffer of at least KESTRELITE_PATH_SIZE bytes (a longer path fails). */
unsigned char UnzipFile(const char* archivePath, char* folder);
/* Deletes a folder UnzipFile made; nonzero when it was removed. */
int32_t DeleteDirectory(const char* folder);
/* Finds the tool list beside a drill file; *listPath points at the library's
 * text until the next call. */
unsigned char FindExcellonDrillApertureList(const char* drillPath, const char** listPath);

/* The exports' types, for callers that load the library with dlopen. */
typedef unsigned char (*KestreliteFunction)(ConvertRequest*);
typedef const char* (*FileTypeFunction)(const char*);
typedef const char* (*ExploreDirectoryFunction)(const char*);
typedef const char* (*GetImportDirectoryInformationFunction)(ImportDirectoryRequest*);
typedef unsigned char (*UnzipFileFunction)(const char*, char*);
typedef int32_t (*DeleteDirectoryFunction)(const char*);
typedef unsigned char (*FindExcellonDrillApertureListFunction)(const char*, const char**);

#define KESTRELITE_LIBRARY_NAME "libkestrelite.so"
#define KESTRELITE_PATH_SIZE 260

#ifdef __cplusplus
}
#endif

#endif
