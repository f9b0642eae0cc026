#pragma once
#include <optional>
#include <string>

// File URIs as the language server speaks them. What the server sends back is outside input: a path is
// only handed on when it is a plain file URI that names something inside the project folder.
namespace lsp {

std::string FileUri(const std::string& absolutePath);
// The absolute, lexically normal path of a "file://" URI; nullopt for other schemes, remote hosts, bad
// escapes or a NUL byte.
std::optional<std::string> PathOfFileUri(const std::string& uri);
// PathOfFileUri, kept only when the path lies inside folder (absolute).
std::optional<std::string> ProjectPathOfUri(const std::string& uri, const std::string& folder);

}  // namespace lsp
