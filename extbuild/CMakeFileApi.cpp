#include "extbuild/CMakeFileApi.h"

#include "platform/FileSystem.h"
#include "platform/Folders.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace {

using nlohmann::json;

constexpr const char* QueryFolder = ".cmake/api/v1/query/client-velmo/";
constexpr const char* ReplyFolder = ".cmake/api/v1/reply/";

std::string Folder(const std::string& path)
{
    return fsys::IncludeTrailingSeparator(path);
}

// A reply file, parsed; its name comes from the reply itself, so one that climbs out of the folder is refused.
std::optional<json> ReadReply(const std::string& buildFolder, const std::string& name, std::string* error)
{
    if (name.empty() || name.find('/') != std::string::npos || name.starts_with(".")) {
        if (error)
            *error = "CMake's reply names an unexpected file: " + name;
        return std::nullopt;
    }
    std::string bytes;
    const std::string path = Folder(buildFolder) + ReplyFolder + name;
    if (!fsys::ReadFile(path, bytes, error))
        return std::nullopt;
    json parsed = json::parse(bytes, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) {
        if (error)
            *error = path + " is no JSON object";
        return std::nullopt;
    }
    return parsed;
}

std::string Against(const std::string& base, const std::string& path)
{
    return path.starts_with("/") ? path : Folder(base) + path;
}

std::string Text(const json& object, const char* key)
{
    const auto it = object.find(key);
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

TCMakeTarget::TType TypeOf(const std::string& type)
{
    using T = TCMakeTarget::TType;
    if (type == "EXECUTABLE")
        return T::Executable;
    if (type == "STATIC_LIBRARY")
        return T::StaticLibrary;
    if (type == "SHARED_LIBRARY")
        return T::SharedLibrary;
    if (type == "MODULE_LIBRARY")
        return T::ModuleLibrary;
    if (type == "OBJECT_LIBRARY")
        return T::ObjectLibrary;
    return T::Other;
}

// Paths of the objects in array key of object, each under field, made absolute against base.
void AddPaths(const json& object, const char* key, const char* field, const std::string& base,
              std::vector<std::string>& into)
{
    const auto it = object.find(key);
    if (it == object.end() || !it->is_array())
        return;
    for (const auto& item : *it)
        if (item.is_object())
            if (const std::string path = Text(item, field); !path.empty())
                into.push_back(Against(base, path));
}

}  // namespace

bool WriteCodeModelQuery(const std::string& buildFolder, std::string* error)
{
    const std::string folder = Folder(buildFolder) + QueryFolder;
    if (!fsys::CreateDirectories(folder)) {
        if (error)
            *error = "cannot create " + folder;
        return false;
    }
    return fsys::WriteFileAtomically(folder + "codemodel-v2", "", error);
}

std::string NewestReplyIndex(const std::string& buildFolder)
{
    std::string newest;
    // The index names carry their time, so the last in order is the newest.
    for (const auto& name : fsys::ListFolder(Folder(buildFolder) + ReplyFolder))
        if (name.starts_with("index-") && name.ends_with(".json") && name > newest)
            newest = name;
    return newest;
}

std::optional<std::vector<TCMakeTarget>> ReadCodeModel(const std::string& buildFolder, std::string* error)
{
    const std::string indexName = NewestReplyIndex(buildFolder);
    if (indexName.empty()) {
        if (error)
            *error = "CMake has not described the targets of " + buildFolder + " yet";
        return std::nullopt;
    }
    const auto index = ReadReply(buildFolder, indexName, error);
    if (!index)
        return std::nullopt;
    std::string modelName;
    const json& reply = (*index)["reply"];
    if (reply.is_object() && reply.contains("client-velmo") && reply["client-velmo"].is_object()) {
        const json& answer = reply["client-velmo"]["codemodel-v2"];
        if (answer.is_object())
            modelName = Text(answer, "jsonFile");
    }
    if (modelName.empty()) {
        if (error)
            *error = "CMake's reply in " + buildFolder + " holds no code model";
        return std::nullopt;
    }
    const auto model = ReadReply(buildFolder, modelName, error);
    if (!model)
        return std::nullopt;
    const json& paths = (*model)["paths"];
    const std::string sourceTop = paths.is_object() ? Text(paths, "source") : std::string();
    const std::string buildTop = paths.is_object() ? Text(paths, "build") : buildFolder;
    const json& configurations = (*model)["configurations"];
    std::vector<TCMakeTarget> targets;
    if (!configurations.is_array() || configurations.empty() || !configurations[0].is_object())
        return targets;
    const json& list = configurations[0]["targets"];
    if (!list.is_array())
        return targets;
    for (const auto& entry : list) {
        if (!entry.is_object())
            continue;
        const auto target = ReadReply(buildFolder, Text(entry, "jsonFile"), error);
        if (!target)
            return std::nullopt;
        TCMakeTarget t;
        t.Name = Text(*target, "name");
        t.Type = TypeOf(Text(*target, "type"));
        AddPaths(*target, "sources", "path", sourceTop, t.Sources);
        AddPaths(*target, "artifacts", "path", buildTop, t.Artifacts);
        if (const auto groups = target->find("compileGroups"); groups != target->end() && groups->is_array())
            for (const auto& group : *groups)
                if (group.is_object())
                    AddPaths(group, "includes", "path", sourceTop, t.Includes);
        std::sort(t.Includes.begin(), t.Includes.end());
        t.Includes.erase(std::unique(t.Includes.begin(), t.Includes.end()), t.Includes.end());
        targets.push_back(std::move(t));
    }
    return targets;
}
