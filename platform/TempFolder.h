#pragma once
#include <string>

// The folder where a program's build files go. Inside a folder that other users may write (such as /tmp)
// names are guessable and links can be planted, so files go into a per-user subfolder "velmo-<uid>" of
// mode 0700 instead; an existing subfolder is used only when it is a real folder (not a link) owned by
// this user, and its mode is narrowed to 0700. A folder only this user can write is used as it is.
// Returns the folder with a trailing "/", or "" with the reason in *error.
std::string PrivateTempFolder(const std::string& base, std::string* error = nullptr);
