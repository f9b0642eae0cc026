#pragma once
// The fixed table of Velmo's settings: each item's name, kind, section and default.
#include "config/Items.h"

#include <string>

// The fixed table of Velmo's 209 settings. Every setting is addressed by its item number, 0..208.
enum class ConfigKind : unsigned char { String = 0, Boolean = 1, Integer = 2, Float = 3 };

// How a string item is kept: one value, one line per numbered key (a string list), or the hexadecimal
// stream form of a list or print header/footer (a stored item). Chosen by the caller's operation; recorded
// here so that the table reads as one piece.
enum class ConfigForm : unsigned char { Plain, List, Stored };

struct ConfigItem {
    const char* Section;
    const char* Key;
    ConfigKind Kind;
    ConfigForm Form;
    bool Project;             // kept in the active project's file while a project is active
    const char* DefaultText;  // string default; list defaults are lines separated by CR LF
    double DefaultValue;      // boolean (0/1), integer or float default
};

constexpr int ConfigItemCount = 213;
constexpr int FirstProjectItem = Item::DebugInformation;
constexpr int LastProjectItem = Item::AdditionalGlobalOptionsParameters;

const ConfigItem& ItemRow(int item);  // item must be 0..208
ConfigKind ItemKind(int item);
const char* ItemKey(int item);
const char* ItemSection(int item);
bool IsProjectItem(int item);
bool IsValidItem(int item);
