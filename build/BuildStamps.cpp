#include "build/BuildStamps.h"

#include "platform/FileSystem.h"
#include "platform/Folders.h"
#include "platform/XdgDirs.h"

#include <cstdio>

namespace {

uint64_t Fnv1a(const std::string& text)
{
    uint64_t h = 14695981039346656037ull;
    for (unsigned char c : text) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

std::string Hex(uint64_t v)
{
    char buf[17];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(v));
    return buf;
}

// The record: the made file's name (to rule out two names of one hash), the signature's hash and length,
// and the stamp.
std::string RecordText(const std::string& file, const std::string& signature, const fsys::TFileStamp& stamp)
{
    return file + "\n" + Hex(Fnv1a(signature)) + " " + std::to_string(signature.size()) + "\n" +
           std::to_string(stamp.Modified) + " " + std::to_string(stamp.Size) + "\n";
}

}  // namespace

TBuildStamps::TBuildStamps(std::string folder) : m_folder(std::move(folder))
{
    if (m_folder.empty())
        m_folder = xdg::CacheHome() + "/velmo/build-stamps";
    if (m_folder.back() != '/')
        m_folder += '/';
}

std::string TBuildStamps::StampFile(const std::string& file) const
{
    return m_folder + Hex(Fnv1a(file));
}

bool TBuildStamps::UpToDate(const std::string& file, const std::string& signature,
                            const std::vector<std::string>& inputs) const
{
    const auto stamp = fsys::StampOf(file);
    std::string recorded;
    if (!stamp || !fsys::ReadFile(StampFile(file), recorded) || recorded != RecordText(file, signature, *stamp))
        return false;
    for (const auto& input : inputs) {
        const auto s = fsys::StampOf(input);
        if (!s || s->Modified >= stamp->Modified)
            return false;
    }
    return true;
}

void TBuildStamps::Record(const std::string& file, const std::string& signature) const
{
    const auto stamp = fsys::StampOf(file);
    if (!stamp || !fsys::CreateDirectories(m_folder)) {
        Forget(file);
        return;
    }
    // Not flushed to disk: a record lost or torn in a crash matches nothing and only costs a rebuild, while a
    // flush per object would cost more than the build saves.
    if (!fsys::WriteCacheFile(StampFile(file), RecordText(file, signature, *stamp)))
        Forget(file);
}

void TBuildStamps::Forget(const std::string& file) const
{
    fsys::RemoveFile(StampFile(file));
}

std::string TBuildStamps::TextFile(const std::string& name) const
{
    return m_folder + Hex(Fnv1a(name)) + ".text";
}

bool TBuildStamps::FindText(const std::string& name, const std::string& signature,
                            const std::vector<std::string>& inputs, std::string& text) const
{
    const std::string file = TextFile(name);
    // The text read must be the one the record judges: not replaced by another build in between.
    const auto before = fsys::StampOf(file);
    return before && fsys::ReadFile(file, text) && UpToDate(file, signature, inputs) && fsys::StampOf(file) == before;
}

void TBuildStamps::KeepText(const std::string& name, const std::string& signature, const std::string& text) const
{
    const std::string file = TextFile(name);
    if (!fsys::CreateDirectories(m_folder) || !fsys::WriteCacheFile(file, text)) {
        Forget(file);
        return;
    }
    Record(file, signature);
}
