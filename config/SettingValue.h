#pragma once
// A setting's value with its kind.
#include "config/ConfigTable.h"

#include <cstdint>
#include <string>
#include <variant>

// A setting's value tagged with its kind. Conversions between kinds follow the INI text forms, so that a
// value written as one kind and read as another behaves as it would after a round trip through the file.
class SettingValue {
public:
    SettingValue() : m_value(std::string()) {}
    SettingValue(std::string s) : m_value(std::move(s)) {}
    SettingValue(const char* s) : m_value(std::string(s)) {}
    SettingValue(bool b) : m_value(b) {}
    SettingValue(int32_t i) : m_value(i) {}
    SettingValue(double d) : m_value(d) {}

    ConfigKind Kind() const { return static_cast<ConfigKind>(m_value.index()); }
    std::string AsString() const;
    bool AsBool() const;
    int32_t AsInt() const;
    double AsFloat() const;
    SettingValue ConvertedTo(ConfigKind kind) const;

    bool operator==(const SettingValue& other) const { return m_value == other.m_value; }

private:
    std::variant<std::string, bool, int32_t, double> m_value;  // index order = ConfigKind
};
