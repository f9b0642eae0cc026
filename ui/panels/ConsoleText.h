#pragma once
// The Console Emulator's terminal rules, Qt-free.
#include <string>
#include <string_view>

// The Console Emulator's terminal rules: output is only ever appended at the end. A carriage return starts
// a new line (it never goes back over the current one), a line feed counts only as part of CR LF or LF CR
// (so both give one line end), a backspace removes the last character of the current line, Ctrl+C shows
// as "^C", a 0 byte is dropped and every other character (tabs and other control characters included) is
// shown as it comes.
//
// A line is wrapped once it holds ConsoleLineLength bytes: a program that prints without line ends (a
// progress display, ADVANCE='NO' in a loop) then fills lines that the line limit counts and drops, and
// nothing needs to read back more than one such line. A character's UTF-8 sequence is never split, so a
// line may hold up to three bytes more.
constexpr size_t ConsoleLineLength = 1024;

// tail holds the text of the control's last line on entry and, on return, what replaces that line: the
// line with the output added, lines separated by '\n'. Applying two pieces one after the other gives the
// same text as applying them joined, so pieces may be collected before they are shown.
void ApplyConsoleOutput(std::string& tail, std::string_view text);

// What a key typed into the Console Emulator sends: backspace, carriage return and the characters from
// the blank up; line feeds, tabs and other control characters are dropped.
std::string ConsoleInputOf(std::string_view text);
