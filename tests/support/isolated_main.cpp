// The main of every core test program. It gives the tests a home of their own, as tests/isolated does, also
// when a program is run by hand: HOME, the XDG folders and TMPDIR point into a fresh temporary folder that is
// removed at the end, so that no run reads or writes the real user's files or what an earlier run left.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/stat.h>

namespace {

class TIsolatedRoot {
public:
    TIsolatedRoot()
    {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && tmp[0] == '/' ? tmp : "/tmp") + "/velmo-core-test.XXXXXX";
        if (!::mkdtemp(pattern.data())) {
            std::perror(pattern.c_str());
            std::exit(2);
        }
        m_root = pattern;
        const struct {
            const char* variable;
            const char* folder;
        } folders[] = {{"HOME", "home"},          {"XDG_CONFIG_HOME", "config"}, {"XDG_DATA_HOME", "data"},
                       {"XDG_CACHE_HOME", "cache"}, {"XDG_STATE_HOME", "state"},  {"XDG_RUNTIME_DIR", "runtime"},
                       {"TMPDIR", "tmp"}};
        for (const auto& f : folders) {
            const std::string path = m_root + "/" + f.folder;
            ::mkdir(path.c_str(), 0700);
            ::setenv(f.variable, path.c_str(), 1);
        }
        ::unsetenv("TMP");
        ::unsetenv("TEMP");
    }
    ~TIsolatedRoot()
    {
        std::error_code ignored;
        std::filesystem::permissions(m_root, std::filesystem::perms::owner_all, ignored);
        RemoveAll(m_root);
    }
    TIsolatedRoot(const TIsolatedRoot&) = delete;
    TIsolatedRoot& operator=(const TIsolatedRoot&) = delete;

private:
    // Tests leave folders without access rights behind; give them back first so that everything goes.
    static void RemoveAll(const std::filesystem::path& path)
    {
        std::error_code ec;
        for (auto it = std::filesystem::recursive_directory_iterator(
                 path, std::filesystem::directory_options::skip_permission_denied, ec);
             !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
            if (it->is_directory(ec) && !it->is_symlink(ec))
                std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                             std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(path, ec);
    }

    std::string m_root;
};

}  // namespace

int main(int argc, char** argv)
{
    TIsolatedRoot root;
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
