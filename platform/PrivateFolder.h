#pragma once
// The temporary folder and private folders that only this user may write.
#include <string>

namespace fsys {

// The first of the variables TMP, TEMP and TMPDIR that names an existing folder, made absolute and ending
// in "/"; empty when none does.
std::string TempFolderFromEnvironment();

// Where build files may go inside folder. A folder that other users can write (such as /tmp) gives a
// subfolder of its own for this user, "velmo-<uid>/", mode 0700, created when missing; an existing one must
// be a real folder (not a link) owned by this user, else it is refused. Any other folder is used as it is.
// The result ends in "/"; empty with the reason in *error when no safe folder could be had.
std::string PrivateBuildFolder(const std::string& folder, std::string* error = nullptr);

// Makes path a folder of this user only: created with mode 0700 when missing; an existing one must be a
// real folder (not a link) owned by this user, and loses any access for others. False with the reason in
// *error otherwise.
bool MakePrivateFolder(const std::string& path, std::string* error = nullptr);

// This user's private folder for sockets, locks and run-time files: $XDG_RUNTIME_DIR, else $TMPDIR, else
// /tmp (the first that is an absolute, existing folder), through PrivateBuildFolder. Ends in "/"; empty
// when no safe folder could be had.
std::string PrivateRuntimeFolder(std::string* error = nullptr);

// The temporary folder to use when none of TMP, TEMP and TMPDIR names one: "velmo-<uid>/" (mode 0700, made
// when missing, refused when it is a link or someone else's) in $XDG_RUNTIME_DIR, else in /tmp. Never a
// folder beside the program, which may be a system folder. Empty with the reason in *error when no safe
// folder could be had.
std::string FallbackTempFolder(std::string* error = nullptr);

}  // namespace fsys
