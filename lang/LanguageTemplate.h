#pragma once
// The built-in English language: the template of every translatable block and key.
#include <array>
#include <string>
#include <utility>
#include <vector>

// The built-in English language: every block and key that the translatable windows look up, with the
// windows' English design texts. This table is the one place those names live: the template text is
// rendered from it, and the windows' language handlers take their block paths and keys from it.

// One block under "OBJECTS", e.g. path "Form:Main/File/Action:New" with Caption, Hint and Shortcut.
struct TTemplateBlock {
    std::string path;
    std::vector<std::pair<std::string, std::string>> keys;
};

// Every block in template order (a block before its children); group blocks without keys are listed too.
const std::vector<TTemplateBlock>& TemplateBlocks();
// The block of that path, or none.
const TTemplateBlock* FindTemplateBlock(const std::string& path);
// The English design text of a key ("" when the block or key is not in the template).
std::string TemplateText(const std::string& path, const std::string& key);

// The forms that have a block "Form:<name>", in template order.
const std::vector<std::string>& TemplateFormNames();

// The check boxes of the Editor/Options page in the order of their settings (Item::SyntaxHighlight on):
// each box's block "CheckBox:<name>" and its English caption.
struct TCheckCaption {
    const char* name;
    const char* caption;
};
const std::array<TCheckCaption, 26>& EditorOptionChecks();

// The template as the program carries it: single-byte text, CR LF line ends, two spaces per level, the
// blocks "INFO", "STRINGS" and "OBJECTS" in this order.
const std::string& ParlexTemplateText();
