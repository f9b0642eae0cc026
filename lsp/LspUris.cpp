#include "lsp/LspUris.h"

#include <filesystem>

namespace lsp {

namespace {

bool Unreserved(unsigned char c)
{
    return std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~' || c == '/';
}

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

}  // namespace

std::string FileUri(const std::string& absolutePath)
{
    static const char hex[] = "0123456789ABCDEF";
    std::string uri = "file://";
    for (unsigned char c : absolutePath) {
        if (Unreserved(c)) {
            uri += static_cast<char>(c);
        } else {
            uri += '%';
            uri += hex[c >> 4];
            uri += hex[c & 15];
        }
    }
    return uri;
}

std::optional<std::string> PathOfFileUri(const std::string& uri)
{
    static const std::string scheme = "file://";
    if (uri.compare(0, scheme.size(), scheme) != 0)
        return std::nullopt;
    std::string rest = uri.substr(scheme.size());
    if (rest.compare(0, 9, "localhost") == 0)
        rest.erase(0, 9);
    if (rest.empty() || rest[0] != '/')
        return std::nullopt;
    std::string path;
    for (size_t i = 0; i < rest.size(); ++i) {
        char c = rest[i];
        if (c == '?' || c == '#')
            return std::nullopt;
        if (c == '%') {
            const int hi = i + 2 < rest.size() ? HexValue(rest[i + 1]) : -1;
            const int lo = hi >= 0 ? HexValue(rest[i + 2]) : -1;
            if (lo < 0)
                return std::nullopt;
            c = static_cast<char>(hi * 16 + lo);
            i += 2;
        }
        if (c == '\0')
            return std::nullopt;
        path += c;
    }
    return std::filesystem::path(path).lexically_normal().string();
}

std::optional<std::string> ProjectPathOfUri(const std::string& uri, const std::string& folder)
{
    auto path = PathOfFileUri(uri);
    if (!path)
        return std::nullopt;
    std::string root = std::filesystem::path(folder).lexically_normal().string();
    if (root.empty() || root.back() != '/')
        root += '/';
    if (path->size() <= root.size() || path->compare(0, root.size(), root) != 0)
        return std::nullopt;
    return path;
}

}  // namespace lsp
