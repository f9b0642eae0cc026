#pragma once
// One display attribute of a highlighter.
#include "config/SettingEncodings.h"

#include <functional>
#include <string>

// One display attribute of a highlighter: colours and font style, with a change notification that the
// owning highlighter forwards to the editors using it.
class TSynHighlighterAttributes {
public:
    TSynHighlighterAttributes(std::string name, std::string storedName, uint8_t style)
        : m_name(std::move(name)), m_storedName(std::move(storedName))
    {
        m_spec.Style = style;
    }
    TSynHighlighterAttributes(const TSynHighlighterAttributes&) = delete;
    TSynHighlighterAttributes& operator=(const TSynHighlighterAttributes&) = delete;

    const std::string& Name() const { return m_name; }              // display name
    const std::string& StoredName() const { return m_storedName; }  // key of its setting

    TColor Foreground() const { return m_spec.Foreground; }
    TColor Background() const { return m_spec.Background; }
    uint8_t Style() const { return m_spec.Style; }
    const TAttributeSpec& Spec() const { return m_spec; }

    void SetForeground(TColor c) { Assign({m_spec.Background, c, m_spec.Style}); }
    void SetBackground(TColor c) { Assign({c, m_spec.Foreground, m_spec.Style}); }
    void SetStyle(uint8_t s) { Assign({m_spec.Background, m_spec.Foreground, s}); }
    void Assign(const TAttributeSpec& spec)
    {
        if (spec == m_spec)
            return;
        m_spec = spec;
        if (OnChange)
            OnChange();
    }

    std::function<void()> OnChange;

private:
    std::string m_name;
    std::string m_storedName;
    TAttributeSpec m_spec;
};
