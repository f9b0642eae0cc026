// The configuration store.
#include "config/Config.h"

#include "config/IniTextForm.h"
#include "platform/FileSystem.h"
#include "platform/Folders.h"
#include "platform/PrivateFolder.h"

#include <cstdlib>
#include <unistd.h>

TIniConfig* IniConfig = nullptr;

// ---- shared text forms -------------------------------------------------------------------------------

SettingValue ReadItemFrom(const TIniFile& file, int item)
{
    const ConfigItem& row = ItemRow(item);
    const std::string* text = file.Find(row.Section, row.Key);
    switch (row.Kind) {
    case ConfigKind::String:
        return SettingValue(text ? *text : std::string(row.DefaultText));
    case ConfigKind::Boolean: {
        bool fallback = row.DefaultValue != 0;
        return SettingValue(text ? initext::ParseBool(*text).value_or(fallback) : fallback);
    }
    case ConfigKind::Integer: {
        auto fallback = static_cast<int32_t>(row.DefaultValue);
        return SettingValue(text ? initext::ParseInt(*text).value_or(fallback) : fallback);
    }
    case ConfigKind::Float:
        return SettingValue(text ? initext::ParseFloat(*text).value_or(row.DefaultValue) : row.DefaultValue);
    }
    return {};
}

void WriteItemTo(TIniFile& file, int item, const SettingValue& value)
{
    const ConfigItem& row = ItemRow(item);
    file.Write(row.Section, row.Key, value.ConvertedTo(row.Kind).AsString());
}

// ---- TDefaultConfig ----------------------------------------------------------------------------------

bool TDefaultConfig::ReadBool(int item) { return ItemRow(item).DefaultValue != 0; }
int32_t TDefaultConfig::ReadInteger(int item) { return static_cast<int32_t>(ItemRow(item).DefaultValue); }
double TDefaultConfig::ReadFloat(int item) { return ItemRow(item).DefaultValue; }
std::string TDefaultConfig::ReadString(int item) { return ItemRow(item).DefaultText; }

SettingValue TDefaultConfig::ReadValue(int item)
{
    switch (ItemKind(item)) {
    case ConfigKind::String: return SettingValue(ReadString(item));
    case ConfigKind::Boolean: return SettingValue(ReadBool(item));
    case ConfigKind::Integer: return SettingValue(ReadInteger(item));
    case ConfigKind::Float: return SettingValue(ReadFloat(item));
    }
    return {};
}

void TDefaultConfig::WriteValue(int item, const SettingValue& value)
{
    SettingValue v = value.ConvertedTo(ItemKind(item));
    switch (ItemKind(item)) {
    case ConfigKind::String: WriteString(item, v.AsString()); break;
    case ConfigKind::Boolean: WriteBool(item, v.AsBool()); break;
    case ConfigKind::Integer: WriteInteger(item, v.AsInt()); break;
    case ConfigKind::Float: WriteFloat(item, v.AsFloat()); break;
    }
}

// ---- TProjConfig -------------------------------------------------------------------------------------

SettingValue TProjConfig::ReadValue(int item)
{
    if (ActiveProject && IsProjectItem(item)) {
        TIniFile& file = ActiveProject->SettingsFile();
        if (file.HasKey(ItemSection(item), ItemKey(item)))
            return ReadItemFrom(file, item);
    }
    return TDefaultConfig::ReadValue(item);
}

void TProjConfig::WriteValue(int item, const SettingValue& value)
{
    if (ActiveProject && IsProjectItem(item)) {
        // Only a change makes the project modified (the options dialog writes every item on OK), and a
        // value the project would read anyway from the settings file stays unset in the project.
        const ConfigKind kind = ItemRow(item).Kind;
        if (ReadValue(item).ConvertedTo(kind).AsString() != value.ConvertedTo(kind).AsString()) {
            WriteItemTo(ActiveProject->SettingsFile(), item, value);
            ActiveProject->SettingsModified();
        }
        if (!SetAsDefault)
            return;
    }
    TDefaultConfig::WriteValue(item, value);
}

// ---- TIniConfig --------------------------------------------------------------------------------------

std::string TIniConfig::OwnFileName()
{
    const std::string exe = fsys::ExecutablePath();
    return exe.empty() ? std::string() : fsys::ChangeExtension(exe, ".ini");
}

std::string TIniConfig::UserFileName()
{
    const std::string exe = fsys::ExecutablePath();
    std::string base;
    if (const char* x = std::getenv("XDG_CONFIG_HOME"); x && x[0] == '/')
        base = x;
    else if (const char* h = std::getenv("HOME"); h && h[0])
        base = std::string(h) + "/.config";
    else
        base = fsys::PrivateBuildFolder("/tmp");  // without a home, a folder of this user's own
    const std::string folder = fsys::IncludeTrailingSeparator(base) + "velmo/";
    return folder + fsys::FileNameOf(fsys::ChangeExtension(exe.empty() ? "velmo" : exe, ".ini"));
}

namespace {

// The own file and its fallback; the same file twice when the per-user one is the place from the start.
std::pair<std::string, std::string> DefaultPlaces()
{
    const std::string own = TIniConfig::OwnFileName(), user = TIniConfig::UserFileName();
    // An installation folder this user cannot write, and no file there: the per-user file is the place.
    if (own.empty() || (!fsys::EntryExists(own) && !fsys::IsWritableDirectory(fsys::DirectoryOf(own)))) {
        fsys::CreateDirectories(fsys::DirectoryOf(user));
        return {user, user};
    }
    return {own, user};
}

}  // namespace

TIniConfig::TIniConfig() : TIniConfig(DefaultPlaces()) {}

TIniConfig::TIniConfig(const std::pair<std::string, std::string>& places) : TIniConfig(places.first, places.second)
{
}

TIniConfig::TIniConfig(const std::string& fileName) : m_ini(fileName)
{
    std::string error;
    bool missing = false;
    if (!m_ini.Load(&error, &missing) && !missing)
        m_loadError = error.empty() ? "cannot be read" : error;
}

TIniConfig::TIniConfig(const std::string& ownFile, const std::string& fallback) : TIniConfig(ownFile)
{
    // Saving writes a new file beside the old one and renames it over, so the folder must be writable too.
    const bool writable = fsys::IsWritableFile(ownFile) && fsys::IsWritableDirectory(fsys::DirectoryOf(ownFile));
    if (!fsys::EntryExists(ownFile) || (m_loadError.empty() && writable) || fallback == ownFile)
        return;
    m_moved.OwnFile = ownFile;
    m_moved.Why = m_loadError.empty() ? "cannot be written" : "cannot be read (" + m_loadError + ")";
    m_moved.SaveTo = fallback;
    fsys::CreateDirectories(fsys::DirectoryOf(fallback));
    // What an earlier session saved there is newer than the file it could not write.
    TIniFile saved(fallback);
    bool missing = false;
    if (fsys::FileExists(fallback) && saved.Load(nullptr, &missing)) {
        m_ini = std::move(saved);
        m_moved.ReadFrom = fallback;
    } else {
        if (!m_loadError.empty())
            m_ini.Clear();
        else
            m_moved.ReadFrom = ownFile;
        m_ini.SetFileName(fallback);
    }
    m_loadError.clear();
}

TIniConfig::~TIniConfig()
{
    if (!m_flushed)
        Flush();
}

bool TIniConfig::Flush(std::string* error)
{
    m_flushed = true;
    if (!m_loadError.empty()) {
        if (error)
            *error = m_loadError;
        return false;
    }
    return m_ini.Save(error);
}

void TIniConfig::WriteBool(int item, bool value) { WriteItemTo(m_ini, item, SettingValue(value)); }
void TIniConfig::WriteInteger(int item, int32_t value) { WriteItemTo(m_ini, item, SettingValue(value)); }
void TIniConfig::WriteFloat(int item, double value) { WriteItemTo(m_ini, item, SettingValue(value)); }
void TIniConfig::WriteString(int item, const std::string& value) { WriteItemTo(m_ini, item, SettingValue(value)); }

bool TIniConfig::ReadBool(int item) { return ReadItemFrom(m_ini, item).AsBool(); }
int32_t TIniConfig::ReadInteger(int item) { return ReadItemFrom(m_ini, item).AsInt(); }
double TIniConfig::ReadFloat(int item) { return ReadItemFrom(m_ini, item).AsFloat(); }
std::string TIniConfig::ReadString(int item) { return ReadItemFrom(m_ini, item).AsString(); }

void TIniConfig::WriteStrings(int item, const StringList& list)
{
    const ConfigItem& row = ItemRow(item);
    m_ini.EraseSection(row.Section);
    for (size_t i = 0; i < list.size(); ++i)
        m_ini.Write(row.Section, row.Key + std::to_string(i), list[i]);
}

void TIniConfig::ReadStrings(int item, StringList& list)
{
    const ConfigItem& row = ItemRow(item);
    const std::string first = std::string(row.Key) + "0";
    if (m_ini.HasKey(row.Section, first)) {
        list.clear();
        for (const auto& e : m_ini.FindSection(row.Section)->Entries)
            list.push_back(e.Value);
        return;
    }
    list = SplitLines(row.DefaultText);
    for (size_t i = 0; i < list.size(); ++i)
        m_ini.Write(row.Section, row.Key + std::to_string(i), list[i]);
}

static std::string ToHex(const std::string& bytes)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

static std::string FromHex(const std::string& text)
{
    auto nibble = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        return -1;
    };
    std::string out;
    // Decoding stops at the first pair that is not hexadecimal.
    for (size_t i = 0; i + 1 < text.size(); i += 2) {
        int hi = nibble(text[i]), lo = nibble(text[i + 1]);
        if (hi < 0 || lo < 0)
            break;
        out += static_cast<char>(hi * 16 + lo);
    }
    return out;
}

bool TIniConfig::StoreStream(int item, const std::string& bytes)
{
    const ConfigItem& row = ItemRow(item);
    if (bytes.empty()) {
        m_ini.DeleteKey(row.Section, row.Key);
        return true;
    }
    if (bytes.size() > MaxStoredBytes)
        return false;  // too long to keep: the previous value stays
    m_ini.Write(row.Section, row.Key, ToHex(bytes));
    return true;
}

bool TIniConfig::LoadStream(int item, std::string& bytes)
{
    const ConfigItem& row = ItemRow(item);
    if (const std::string* hex = m_ini.Find(row.Section, row.Key)) {
        bytes = FromHex(*hex);
        return !bytes.empty();
    }
    bytes = row.DefaultText;
    if (bytes.empty())
        return false;
    m_ini.Write(row.Section, row.Key, ToHex(bytes));
    return true;
}

void TIniConfig::WriteStored(int item, const StringList& list)
{
    std::string bytes;
    for (const auto& line : list) {
        bytes += line;
        bytes += "\r\n";
    }
    StoreStream(item, bytes);
}

void TIniConfig::WriteStored(int item, const IStoredStream& target)
{
    StoreStream(item, target.SaveToStream());
}

int32_t TIniConfig::ReadStored(int item, StringList& list)
{
    std::string bytes;
    if (!LoadStream(item, bytes))
        return 0;
    list = SplitLines(bytes);
    return static_cast<int32_t>(bytes.size());
}

int32_t TIniConfig::ReadStored(int item, IStoredStream& target)
{
    std::string bytes;
    if (!LoadStream(item, bytes))
        return 0;
    target.LoadFromStream(bytes);
    return static_cast<int32_t>(bytes.size());
}
