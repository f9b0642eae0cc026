#pragma once
// Folders: walking, making and removing them with the files in them.
#include <string>
#include <vector>

// Walking, making and removing folders and the files in them. Paths are UTF-8 byte strings.
namespace fsys {

// The names in folder, without "." and "..", in the order the file system gives them; empty when the
// folder cannot be read (*read, where given, says whether it could).
std::vector<std::string> ListFolder(const std::string& folder, bool* read = nullptr);

// True when anything has that name, a dangling link included (a file written there would follow it).
bool EntryExists(const std::string& path);

// A new, empty folder of this user only (mode 0700) named prefix + six random characters; it ends in "/".
// Empty when it cannot be made.
std::string MakeTemporaryFolder(const std::string& prefix);

// Removes one file (or link); false when it was not there or could not go.
bool RemoveFile(const std::string& path);
// Removes a folder that is empty; false otherwise.
bool RemoveEmptyFolder(const std::string& folder);
// Removes the files directly in folder, then the folder; a subfolder in it keeps it in place.
bool RemoveFolderAndFiles(const std::string& folder);

}  // namespace fsys
