// A setting's value with its kind.
#include "config/SettingValue.h"

#include "config/IniTextForm.h"

#include <cmath>
#include <limits>

std::string SettingValue::AsString() const
{
    switch (Kind()) {
    case ConfigKind::String: return std::get<std::string>(m_value);
    case ConfigKind::Boolean: return initext::FormatBool(std::get<bool>(m_value));
    case ConfigKind::Integer: return initext::FormatInt(std::get<int32_t>(m_value));
    case ConfigKind::Float: return initext::FormatFloat(std::get<double>(m_value));
    }
    return {};
}

bool SettingValue::AsBool() const
{
    switch (Kind()) {
    case ConfigKind::String: return initext::ParseBool(std::get<std::string>(m_value)).value_or(false);
    case ConfigKind::Boolean: return std::get<bool>(m_value);
    case ConfigKind::Integer: return std::get<int32_t>(m_value) != 0;
    case ConfigKind::Float: return std::get<double>(m_value) != 0.0;
    }
    return false;
}

int32_t SettingValue::AsInt() const
{
    switch (Kind()) {
    case ConfigKind::String: return initext::ParseInt(std::get<std::string>(m_value)).value_or(0);
    case ConfigKind::Boolean: return std::get<bool>(m_value) ? 1 : 0;
    case ConfigKind::Integer: return std::get<int32_t>(m_value);
    case ConfigKind::Float: {
        double d = std::round(std::get<double>(m_value));
        if (!(d >= std::numeric_limits<int32_t>::min() && d <= std::numeric_limits<int32_t>::max()))
            return 0;
        return static_cast<int32_t>(d);
    }
    }
    return 0;
}

double SettingValue::AsFloat() const
{
    switch (Kind()) {
    case ConfigKind::String: return initext::ParseFloat(std::get<std::string>(m_value)).value_or(0.0);
    case ConfigKind::Boolean: return std::get<bool>(m_value) ? 1.0 : 0.0;
    case ConfigKind::Integer: return std::get<int32_t>(m_value);
    case ConfigKind::Float: return std::get<double>(m_value);
    }
    return 0.0;
}

SettingValue SettingValue::ConvertedTo(ConfigKind kind) const
{
    switch (kind) {
    case ConfigKind::String: return SettingValue(AsString());
    case ConfigKind::Boolean: return SettingValue(AsBool());
    case ConfigKind::Integer: return SettingValue(AsInt());
    case ConfigKind::Float: return SettingValue(AsFloat());
    }
    return *this;
}
