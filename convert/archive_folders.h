// Zip archives unpacked into folders of their own, and the removal of those
// folders again.
//
// An archive is unpacked into a new private folder (mode 0700) under the
// temporary directory, named after the archive: "<base>_importzip.XXXXXX".
// The folders inside the archive are dropped, so every entry lands in that
// one folder under its bare name; a name that is then ".", ".." or holds a
// '\', and an entry that is a link or a device, fail the whole unpacking, as
// do a damaged entry (bad checksum) and an archive larger than the limits
// below. Files are written 0644, or 0755 when the archive marks them
// executable. Only folders made here can be deleted again, and deleting
// never follows a symbolic link.
#pragma once

#include <cstdint>
#include <string>

namespace convert {

// Limits of one unpacking: the bytes written in all, and the entries.
extern std::uint64_t gUnzipByteLimit;
extern std::uint32_t gUnzipEntryLimit;

// The folder temporary folders are made in: $TMPDIR when it names a folder,
// else /tmp.
std::string TemporaryFolder();

// Unpacks archivePath into a new folder (an earlier folder made for an
// archive of the same base is deleted first). On success the folder's path
// is in folder; on failure error holds the reason, the new folder is gone
// and folder is empty.
bool UnpackArchive(const std::string& archivePath, std::string& folder, std::string& error);

// True for a folder that UnpackArchive made and that was not deleted since.
bool IsUnpackedFolder(const std::string& folder);

// Deletes everything inside folder, recursively, without following symbolic
// links (a link is removed, never its target). False with error set when
// something could not be removed.
bool DeleteFolderContents(const std::string& folder, std::string& error);

// Deletes a folder that UnpackArchive made, with its contents. False, and
// nothing touched, for any other folder.
bool DeleteUnpackedFolder(const std::string& folder);

// Forgets the folders made (they stay on disk); for the module reset.
void ResetArchiveFolders();

}  // namespace convert
