// The client with the real fortls on a small project: a free-form module used from a fixed-form and a
// free-form program.
#include "LspTestClient.h"
#include "lsp/Fortls.h"
#include "lsp/LspServers.h"
#include "lsp/LspUris.h"
#include "tests/core/TestEnv.h"

namespace {

using nlohmann::json;

const char* const ModuleSource = R"(module geometry
  implicit none
  real, parameter :: pi = 3.14159
contains
  subroutine scale_area(radius, area)
    real, intent(in) :: radius
    real, intent(out) :: area
    area = pi * radius**2
  end subroutine scale_area
end module geometry
)";

const char* const FixedSource = R"(C     Fixed form, as the classic sources are.
      PROGRAM SHAPES
      USE GEOMETRY
      REAL R, A
      R = 2.0
      CALL SCALE_AREA(R, A)
      PRINT *, A
      END
)";

const char* const FreeSource = R"(program free_user
  use geometry
  real :: a
  real :: a
  call scale_area(1.0, a)
end program free_user
)";

json Position(const std::string& path, int line, int character)
{
    return {{"textDocument", {{"uri", lsp::FileUri(path)}}}, {"position", {{"line", line}, {"character", character}}}};
}

class Fortls : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(lsp::FortlsInstalled()) << "the tests need fortls (scripts/install-deps --tests)";
        root = testenv::Scratch("fortls-project");
        modulePath = root + "geometry.f90";
        fixedPath = root + "shapes.f";
        freePath = root + "free_user.f90";
        ASSERT_TRUE(fsys::WriteFileAtomically(modulePath, ModuleSource));
        ASSERT_TRUE(fsys::WriteFileAtomically(fixedPath, FixedSource));
        ASSERT_TRUE(fsys::WriteFileAtomically(freePath, FreeSource));
        servers = std::make_unique<lsp::TServers>(
            [](const std::string& folder) { return lsp::FortlsServer(folder, lsp::TFortlsSettings{}); });
        std::string error;
        client = servers->ForFolder(root, &error);
        ASSERT_NE(client, nullptr) << error;
        client->SetNotificationHandler([this](const std::string& method, const json& params) {
            if (method == "textDocument/publishDiagnostics")
                diagnostics[params.value("uri", "")] = params.value("diagnostics", json::array());
        });
        client->OpenDocument(fixedPath, "fortran", FixedSource);
        client->OpenDocument(freePath, "fortran", FreeSource);
    }

    std::string root, modulePath, fixedPath, freePath;
    std::unique_ptr<lsp::TServers> servers;
    lsp::TClient* client = nullptr;
    std::map<std::string, json> diagnostics;
};

TEST_F(Fortls, GoesToTheDefinitionAcrossFilesFromFixedAndFreeForm)
{
    for (const auto& [path, line, character] :
         {std::tuple{fixedPath, 5, 13}, std::tuple{freePath, 4, 8}}) {
        const auto reply = lsptest::Ask(*client, "textDocument/definition", Position(path, line, character));
        ASSERT_TRUE(reply.Ok) << reply.Error;
        const json location = reply.Result.is_array() ? reply.Result.at(0) : reply.Result;
        EXPECT_EQ(lsp::ProjectPathOfUri(location.value("uri", ""), root), modulePath) << path << ": " << reply.Result;
        EXPECT_EQ(location["range"]["start"]["line"], 4) << path << ": " << reply.Result;
    }
}

TEST_F(Fortls, AnswersHoverCompletionSignatureSymbolsAndReferences)
{
    const auto hover = lsptest::Ask(*client, "textDocument/hover", Position(freePath, 4, 8));
    ASSERT_TRUE(hover.Ok) << hover.Error;
    EXPECT_NE(hover.Result.dump().find("radius"), std::string::npos) << hover.Result;

    std::string typing = FixedSource;
    typing.insert(typing.find("      END"), "      CALL SCA\n");
    client->ChangeDocument(fixedPath, typing);
    const auto completion = lsptest::Ask(*client, "textDocument/completion", Position(fixedPath, 7, 14));
    ASSERT_TRUE(completion.Ok) << completion.Error;
    EXPECT_NE(completion.Result.dump().find("scale_area"), std::string::npos) << completion.Result;

    const auto signature = lsptest::Ask(*client, "textDocument/signatureHelp", Position(freePath, 4, 18));
    ASSERT_TRUE(signature.Ok) << signature.Error;
    EXPECT_NE(signature.Result.dump().find("radius"), std::string::npos) << signature.Result;

    client->OpenDocument(modulePath, "fortran", ModuleSource);
    const auto symbols = lsptest::Ask(*client, "textDocument/documentSymbol",
                                      {{"textDocument", {{"uri", lsp::FileUri(modulePath)}}}});
    ASSERT_TRUE(symbols.Ok) << symbols.Error;
    EXPECT_NE(symbols.Result.dump().find("geometry"), std::string::npos) << symbols.Result;
    EXPECT_NE(symbols.Result.dump().find("scale_area"), std::string::npos) << symbols.Result;

    json params = Position(modulePath, 4, 15);
    params["context"] = {{"includeDeclaration", true}};
    const auto references = lsptest::Ask(*client, "textDocument/references", params);
    ASSERT_TRUE(references.Ok) << references.Error;
    std::set<std::string> files;
    for (const auto& location : references.Result)
        if (auto path = lsp::ProjectPathOfUri(location.value("uri", ""), root))
            files.insert(*path);
    EXPECT_EQ(files, (std::set<std::string>{modulePath, fixedPath, freePath})) << references.Result;
}

TEST_F(Fortls, PublishesDiagnosticsAndShutsDownWithTheProject)
{
    const std::string uri = lsp::FileUri(freePath);
    ASSERT_TRUE(lsptest::DispatchUntil(*client, [&] { return diagnostics.count(uri) && !diagnostics[uri].empty(); }))
        << "no diagnostics for the variable declared twice";
    EXPECT_NE(diagnostics[uri].dump().find("declared twice"), std::string::npos) << diagnostics[uri];

    servers->CloseFolder(root);
    EXPECT_EQ(servers->Count(), 0u);
}

}  // namespace
