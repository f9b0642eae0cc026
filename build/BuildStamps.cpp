#include "build/BuildStamps.h"

#include "platform/FileSystem.h"
#include "platform/Folders.h"
#include "platform/XdgDirs.h"

#include <cstdio>
#include <functional>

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

std::string StampText(const fsys::TFileStamp& stamp)
{
    return std::to_string(stamp.Modified) + " " + std::to_string(stamp.Size) + " " + std::to_string(stamp.Device) +
           " " + std::to_string(stamp.Inode);
}

// What a record must hold to match, before the kept texts: the format, the name (to rule out two names of
// one hash), the signature's hash and length, the made file's stamp, and each input with its digest. Names
// are written with their lengths, so that no name can pass for another.
std::string Header(const std::string& name, const std::string& signature, const std::string& made,
                   const TBuildStamps::TInputs& inputs)
{
    std::string text = "stamps 3\n" + std::to_string(name.size()) + " " + name + "\n" + Hex(Fnv1a(signature)) +
                       " " + std::to_string(signature.size()) + "\n" + made + "\n" + std::to_string(inputs.size()) +
                       "\n";
    for (const auto& input : inputs)
        text += input.Digest + " " + std::to_string(input.File.size()) + " " + input.File + "\n";
    return text;
}

}  // namespace

TBuildStamps::TBuildStamps(std::string folder) : m_folder(std::move(folder))
{
    if (m_folder.empty())
        m_folder = xdg::CacheHome() + "/velmo/build-stamps";
    if (m_folder.back() != '/')
        m_folder += '/';
}

std::string TBuildStamps::Digest(std::string_view content)
{
    return Hex(std::hash<std::string_view>{}(content)) + ":" + std::to_string(content.size());
}

std::string TBuildStamps::FileDigest(const std::string& file)
{
    std::string content;
    return fsys::ReadFile(file, content) ? Digest(content) : "none";
}

std::string TBuildStamps::StampFile(const std::string& file) const
{
    return m_folder + Hex(Fnv1a(file));
}

std::string TBuildStamps::TextFile(const std::string& name) const
{
    return m_folder + Hex(Fnv1a(name)) + ".text";
}

bool TBuildStamps::Find(const std::string& record, const std::string& header, std::vector<std::string>& outputs,
                        TInputs* made) const
{
    // Read once: what is judged and what is handed out are the same record, whatever another build writes.
    std::string text;
    if (!fsys::ReadFile(record, text) || text.compare(0, header.size(), header) != 0)
        return false;
    size_t at = header.size();
    const auto number = [&](size_t& n) {
        const size_t end = text.find('\n', at);
        if (end == std::string::npos || end == at || end - at > 19)
            return false;
        n = 0;
        for (size_t i = at; i < end; ++i) {
            if (text[i] < '0' || text[i] > '9')
                return false;
            n = n * 10 + static_cast<size_t>(text[i] - '0');
        }
        at = end + 1;
        return true;
    };
    // A count, then that many texts, each behind its length; a torn record matches nothing.
    const auto texts = [&](std::vector<std::string>& into) {
        size_t count = 0;
        if (!number(count) || count > text.size())
            return false;
        into.clear();
        for (size_t i = 0; i < count; ++i) {
            size_t size = 0;
            if (!number(size) || size > text.size() - at)
                return false;
            into.push_back(text.substr(at, size));
            at += size;
        }
        return true;
    };
    std::vector<std::string> files;
    if (!texts(outputs) || !texts(files) || files.size() % 2 != 0)
        return false;
    if (made) {
        made->clear();
        for (size_t i = 0; i < files.size(); i += 2)
            made->push_back({files[i], files[i + 1]});
    }
    return at == text.size();
}

void TBuildStamps::Keep(const std::string& record, const std::string& header,
                        const std::vector<std::string>& outputs, const TInputs& made) const
{
    std::string text = header;
    const auto texts = [&](size_t count, const std::function<const std::string&(size_t)>& at) {
        text += std::to_string(count) + "\n";
        for (size_t i = 0; i < count; ++i)
            text += std::to_string(at(i).size()) + "\n" + at(i);
    };
    texts(outputs.size(), [&](size_t i) -> const std::string& { return outputs[i]; });
    texts(made.size() * 2, [&](size_t i) -> const std::string& { return i % 2 ? made[i / 2].Digest : made[i / 2].File; });
    // Not flushed to disk: a record lost or torn in a crash matches nothing and only costs a rebuild, while a
    // flush per object would cost more than the build saves.
    if (!fsys::CreateDirectories(m_folder) || !fsys::WriteCacheFile(record, text))
        fsys::RemoveFile(record);
}

bool TBuildStamps::UpToDate(const std::string& file, const std::string& signature, const TInputs& inputs,
                            std::vector<std::string>* outputs) const
{
    const auto stamp = fsys::StampOf(file);
    std::vector<std::string> kept;
    TInputs made;
    if (!stamp || !Find(StampFile(file), Header(file, signature, StampText(*stamp), inputs), kept, &made))
        return false;
    // What the tool made beside the file (module files) must still be there as it made them.
    for (const auto& other : made)
        if (FileDigest(other.File) != other.Digest)
            return false;
    if (outputs)
        *outputs = std::move(kept);
    return true;
}

void TBuildStamps::Record(const std::string& file, const std::string& signature, const TInputs& inputs,
                          const std::vector<std::string>& outputs, const TInputs& made) const
{
    const auto stamp = fsys::StampOf(file);
    if (!stamp) {
        Forget(file);
        return;
    }
    Keep(StampFile(file), Header(file, signature, StampText(*stamp), inputs), outputs, made);
}

void TBuildStamps::Forget(const std::string& file) const
{
    fsys::RemoveFile(StampFile(file));
}

bool TBuildStamps::FindText(const std::string& name, const std::string& signature, const TInputs& inputs,
                            std::string& text) const
{
    std::vector<std::string> kept;
    if (!Find(TextFile(name), Header(name, signature, "text", inputs), kept) || kept.size() != 1)
        return false;
    text = std::move(kept.front());
    return true;
}

void TBuildStamps::KeepText(const std::string& name, const std::string& signature, const TInputs& inputs,
                            const std::string& text) const
{
    Keep(TextFile(name), Header(name, signature, "text", inputs), {text});
}
