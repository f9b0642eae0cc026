#pragma once
#include "build/BuildTexts.h"

#include <cstdint>
#include <string>

// Opaque handles of the main window's objects: a node of the Messages panel and an editor window. The core
// only passes them back to the main window.
using MessageNode = void*;
using EditorHandle = void*;

enum MessageKind : uint8_t {
    KindError = 0,
    KindWarning = 1,
    KindMaybe = 2,
    KindDetail = 3,
    KindSubMessage = 4,
    KindUnclassified = 6,
};

// The data of one node of the Messages panel.
struct TMessageRecord {
    std::string Text;
    std::string FileName;  // the file the message names; empty for none
    EditorHandle Editor = nullptr;  // the editor of the active source when the line was parsed
    int32_t Line = -1;              // -1: the line named none
    int32_t Column = 0;             // 0: the line named none
    uint8_t Kind = KindUnclassified;
};

// What the build pipeline tells the main window. Every call runs on the user-interface thread, in the order
// the build makes them: ReportProgress and AppendOutput are queued with copies of their arguments (nothing
// waits for them), the others are synchronised calls during which the caller waits.
class IBuildNotify {
public:
    virtual ~IBuildNotify() = default;

    // Status bar and progress dialog: the message shows as its text in the language in use; an empty text
    // leaves that part alone (the status bar is cleared by an empty message); a counter of -1 is left alone.
    virtual void ReportProgress(const TBuildText& message, const std::string& file, int errors, int hits,
                                int lines, bool bold) = 0;
    virtual void AppendOutput(const std::string& text) = 0;
    virtual void BeginMessages() = 0;
    // Creates a node under parent (at the top level for none) and returns it.
    virtual MessageNode AddMessage(MessageNode parent, const TMessageRecord& record) = 0;
    virtual void EndMessages() = 0;
    // The editor window of the active source, none when no editor window is active.
    virtual EditorHandle ActiveEditor() = 0;
    virtual void RunningChanged(bool running) = 0;
    virtual void ProgramStarted() = 0;
    virtual void ProgramEnded() = 0;
    virtual void DebuggerStarted() = 0;
    virtual void DebuggerEnded() = 0;
};
