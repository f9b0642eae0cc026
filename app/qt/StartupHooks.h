#pragma once
// The hooks through which start-up reaches the splash window and the translation engine without knowing them.
#include <QString>

#include <functional>
#include <string>

// Places where start-up hands over to modules that plug themselves in: the splash window and the
// translation engine. Each hook is empty until its module assigns it; start-up skips empty hooks.

// The splash window as start-up drives it. It frees itself when it closes and then sets SplashWindow to
// nullptr, so that every later splash step is skipped.
class ISplashWindow {
public:
    virtual ~ISplashWindow() = default;
    virtual void Show() = 0;                            // show and paint at once
    virtual void SetStatus(const QString& status) = 0;  // set the status label and paint at once
    virtual void StartTimer() = 0;                      // close after the display time (or on a click)
};
extern ISplashWindow* SplashWindow;
// Makes the splash window; empty while Velmo has none.
extern std::function<ISplashWindow*()> CreateSplashWindow;

// Loads a language file into the translation engine; true when it was loaded.
extern std::function<bool(const std::string& languageFile)> LoadLanguageFile;
// Applies the loaded language to the string table and the message-box texts.
extern std::function<void()> ApplyLoadedLanguage;
