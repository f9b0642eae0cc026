// The language server's output is outside input: any bytes, cut anywhere, must leave the frame reader
// sound, and a file URI must never name a path outside the project folder.
#include "lsp/LspFraming.h"
#include "lsp/LspUris.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const char* bytes = reinterpret_cast<const char*>(data);
    lsp::TFrameReader reader(4096);
    // The first byte chooses the size of the pieces the stream arrives in.
    const size_t piece = size > 0 ? 1 + data[0] % 64 : 1;
    bool broken = false;
    for (size_t at = 0; at < size; at += piece) {
        reader.Feed(bytes + at, std::min(piece, size - at));
        nlohmann::json message;
        lsp::TFrameReader::EStatus status;
        while ((status = reader.Next(message)) == lsp::TFrameReader::EStatus::Message) {
            if (broken || !message.is_object())
                std::abort();
            // What was read is written back and read again unchanged.
            const std::string again = lsp::EncodeFrame(message);
            lsp::TFrameReader echo;
            echo.Feed(again.data(), again.size());
            nlohmann::json copy;
            if (echo.Next(copy) != lsp::TFrameReader::EStatus::Message || copy != message)
                std::abort();
        }
        broken = broken || status == lsp::TFrameReader::EStatus::Broken;
    }

    const std::string root = "/work/project/";
    if (const auto path = lsp::ProjectPathOfUri(std::string(bytes, size), root)) {
        if (path->compare(0, root.size(), root) != 0 || path->find("/../") != std::string::npos ||
            path->find('\0') != std::string::npos)
            std::abort();
    }
    return 0;
}
