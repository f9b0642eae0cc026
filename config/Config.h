#pragma once
// The configuration store: Velmo's settings by item, in its INI file and the active project's file.
#include "config/ConfigTable.h"
#include "config/IniFile.h"
#include "config/SettingValue.h"
#include "platform/TextLines.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

using StringList = std::vector<std::string>;

// What the store needs of the active project: the settings part of its file, and a way to mark that file
// modified. The project model implements it.
class IConfigProject {
public:
    virtual ~IConfigProject() = default;
    virtual TIniFile& SettingsFile() = 0;
    virtual void SettingsModified() = 0;
};

// An object with a byte-stream form of its own that a stored item can hold (the print header and footer).
class IStoredStream {
public:
    virtual ~IStoredStream() = default;
    virtual std::string SaveToStream() const = 0;
    virtual void LoadFromStream(const std::string& bytes) = 0;
};

// The defaults-only store: typed reads give the table default, writes do nothing.
class TDefaultConfig {
public:
    virtual ~TDefaultConfig() = default;

    virtual void WriteBool(int item, bool value) {}
    virtual void WriteInteger(int item, int32_t value) {}
    virtual void WriteFloat(int item, double value) {}
    virtual void WriteString(int item, const std::string& value) {}
    virtual bool ReadBool(int item);
    virtual int32_t ReadInteger(int item);
    virtual double ReadFloat(int item);
    virtual std::string ReadString(int item);
    virtual SettingValue ReadValue(int item);
    virtual void WriteValue(int item, const SettingValue& value);
    virtual void WriteStrings(int item, const StringList& list) {}
    virtual void ReadStrings(int item, StringList& list) {}
    virtual void WriteStored(int item, const StringList& list) {}
    virtual void WriteStored(int item, const IStoredStream& target) {}
    virtual int32_t ReadStored(int item, StringList& list) { return 0; }
    virtual int32_t ReadStored(int item, IStoredStream& target) { return 0; }

    // Convenience forms of ReadValue for callers that know the item's kind.
    bool ValueBool(int item) { return ReadValue(item).AsBool(); }
    int32_t ValueInt(int item) { return ReadValue(item).AsInt(); }
    double ValueFloat(int item) { return ReadValue(item).AsFloat(); }
    std::string ValueString(int item) { return ReadValue(item).AsString(); }
    StringList Strings(int item)
    {
        StringList l;
        ReadStrings(item, l);
        return l;
    }
};

// Adds the project overlay: the [Project] items live in the active project's file while a project is active.
class TProjConfig : public TDefaultConfig {
public:
    SettingValue ReadValue(int item) override;
    void WriteValue(int item, const SettingValue& value) override;

    IConfigProject* ActiveProject = nullptr;  // not owned; none while the stand-alone project is active
    bool SetAsDefault = false;                // while set, project item writes also go to the INI file
};

// Why the settings are not kept in their own file this time, for the start to tell the user.
struct TSettingsMoved {
    std::string OwnFile;   // the file the settings belong in, left as it is
    std::string Why;       // "cannot be written", or why it cannot be read
    std::string ReadFrom;  // where this session's settings came from: OwnFile, SaveTo, or empty (defaults)
    std::string SaveTo;    // the file this session's settings are saved to
};

// The INI-backed store. It reads its file once at construction and writes it back once, whole, when it is
// flushed or destroyed.
class TIniConfig : public TProjConfig {
public:
    // The program's own INI file: velmo.ini beside the executable, or the per-user one when that folder
    // cannot be written (the usual place then).
    TIniConfig();
    explicit TIniConfig(const std::string& fileName);
    // The settings of ownFile; when it exists but cannot be read, or cannot be written back, they go to
    // fallback instead (read from there when an earlier session saved them there), ownFile is left as it
    // is, and Moved() says so.
    TIniConfig(const std::string& ownFile, const std::string& fallback);
    ~TIniConfig() override;

    void WriteBool(int item, bool value) override;
    void WriteInteger(int item, int32_t value) override;
    void WriteFloat(int item, double value) override;
    void WriteString(int item, const std::string& value) override;
    bool ReadBool(int item) override;
    int32_t ReadInteger(int item) override;
    double ReadFloat(int item) override;
    std::string ReadString(int item) override;
    void WriteStrings(int item, const StringList& list) override;
    void ReadStrings(int item, StringList& list) override;
    void WriteStored(int item, const StringList& list) override;
    void WriteStored(int item, const IStoredStream& target) override;
    int32_t ReadStored(int item, StringList& list) override;
    int32_t ReadStored(int item, IStoredStream& target) override;

    // velmo.ini beside the executable, and the per-user file under $XDG_CONFIG_HOME/velmo/ (its folder is
    // made when the store takes it).
    static std::string OwnFileName();
    static std::string UserFileName();

    const std::string& FileName() const { return m_ini.FileName(); }
    TIniFile& File() { return m_ini; }
    // Why the file could not be read at construction (empty when it was read or did not exist). Such a
    // file is never written over, so that settings the user may still recover are not lost.
    const std::string& LoadError() const { return m_loadError; }
    // Set when the settings were moved away from their own file; OwnFile is empty otherwise.
    const TSettingsMoved& Moved() const { return m_moved; }

    // Writes the file now (the destructor does it otherwise). False with the reason in *error.
    // After a Flush the destructor writes nothing more.
    bool Flush(std::string* error = nullptr);

    static constexpr size_t MaxStoredBytes = 2048;

private:
    bool StoreStream(int item, const std::string& bytes);
    bool LoadStream(int item, std::string& bytes);

    TIniFile m_ini;
    explicit TIniConfig(const std::pair<std::string, std::string>& places);

    std::string m_loadError;
    TSettingsMoved m_moved;
    bool m_flushed = false;
};

// Value conversions shared with the project and desktop files that use the same text forms.
SettingValue ReadItemFrom(const TIniFile& file, int item);
void WriteItemTo(TIniFile& file, int item, const SettingValue& value);


// The program's store, created first by the start-up sequence and destroyed last.
extern TIniConfig* IniConfig;
