#pragma once
// Scanned tokens written as "<letter>:<token text>" items separated by '|', one letter per kind: C comment,
// I identifier, K key, N number, S space, T string (text), Y symbol, U unknown.
#include "editor/SynFortranSyn.h"

#include <string>
#include <vector>

inline std::string TokenText(const std::vector<TSynFortranSyn::TToken>& tokens, const std::string& line,
                             bool withSpaces = true)
{
    std::string out;
    for (const auto& t : tokens) {
        if (t.Kind == tkSpace && !withSpaces)
            continue;
        if (!out.empty())
            out += '|';
        out += "CIK?NSTYU"[t.Kind];
        out += ':';
        out += line.substr(size_t(t.Start), size_t(t.Length));
    }
    return out;
}
