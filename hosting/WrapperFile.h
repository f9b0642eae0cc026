#pragma once
// The Tarvik executable that Velmo carries inside itself, written to disk for a Console Emulator run and
// deleted afterwards.
#include <string>
#include <string_view>

namespace wrapper_file {

// Tarvik's bytes as built with this Velmo.
std::string_view EmbeddedBytes();

// Writes the bytes as the executable file "tarvik" into folder (replacing a file of that name), or, when
// that folder cannot be written, into the per-user runtime folder (RuntimeFolder). Returns the file's
// full path; "" with the reason in *error when neither works.
std::string Write(const std::string& folder, std::string* error = nullptr);

// $XDG_RUNTIME_DIR/velmo when the runtime folder is set, else a private "velmo-<uid>" folder in the
// temporary folder (mode 0700, owned by the user; one that someone else owns is refused).
std::string RuntimeFolder();

// Deletes the file written by Write; false when it could not be deleted (a missing file counts as deleted).
bool Delete(const std::string& path);

}  // namespace wrapper_file
