#include "editor/SearchOptions.h"

#include <strings.h>

void PushHistory(std::vector<std::string>& history, const std::string& text)
{
    if (text.empty())
        return;
    for (size_t i = 0; i < history.size(); ++i) {
        if (strcasecmp(history[i].c_str(), text.c_str()) == 0) {
            std::string kept = history[i];
            history.erase(history.begin() + i);
            history.insert(history.begin(), kept);
            return;
        }
    }
    history.insert(history.begin(), text);
}
