#include "platform/FileSystem.h"

#include "tests/core/TestEnv.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include <sys/stat.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

TEST(ReadFile, PiecesComeInOrderAndWhole)
{
    std::string bytes;
    for (int i = 0; bytes.size() < 200000; ++i)
        bytes += char(i * 7);
    const std::string path = testenv::Scratch("read-file") + "pieces.bin";
    ASSERT_TRUE(fsys::WriteFileAtomically(path, bytes));
    std::string joined;
    size_t hint = 0, largest = 0;
    ASSERT_TRUE(fsys::ReadFilePieces(
        path,
        [&](const char* data, size_t size) {
            joined.append(data, size);
            largest = std::max(largest, size);
        },
        nullptr, nullptr, [&](size_t size) { hint = size; }));
    EXPECT_EQ(joined, bytes);
    EXPECT_EQ(hint, bytes.size());
    EXPECT_LE(largest, 65536u);
    std::string whole;
    ASSERT_TRUE(fsys::ReadFile(path, whole));
    EXPECT_EQ(whole, bytes);
    ASSERT_TRUE(fsys::WriteFileAtomically(path, ""));
    EXPECT_TRUE(fsys::ReadFile(path, whole));
    EXPECT_EQ(whole, "");
}

TEST(ReadFile, WhatIsNoFileGivesAReasonAndNeverBlocks)
{
    const std::string dir = testenv::Scratch("read-file");
    const std::string fifo = dir + "pipe.f";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string sock = dir + "s";
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::snprintf(addr.sun_path, sizeof addr.sun_path, "%s", sock.c_str());
    ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    struct TCase {
        std::string path;
        bool missing;
    };
    for (const TCase& c : {TCase{dir + "none.f", true}, TCase{dir, false}, TCase{fifo, false}, TCase{"/dev/zero", false},
                           TCase{sock, false}}) {
        std::string bytes = "kept", error;
        bool missing = !c.missing;
        EXPECT_FALSE(fsys::ReadFile(c.path, bytes, &error, &missing)) << c.path;
        EXPECT_EQ(missing, c.missing) << c.path;
        EXPECT_FALSE(error.empty()) << c.path;
        EXPECT_EQ(bytes, "kept") << c.path;
    }
    close(fd);
}
