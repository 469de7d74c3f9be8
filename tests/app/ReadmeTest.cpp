// The README's examples work: its script is the shipped example, and every `build/stickbox` command
// it shows runs with exit status 0 on the real game.
#include <sys/wait.h>

#include "AppFixture.h"

namespace {

using namespace sbtest;

const std::filesystem::path kSource = std::filesystem::path(STICKBOX_ASSETS_DIR).parent_path();

/// The fenced blocks of the README, without their fences.
std::vector<std::string> fencedBlocks(const std::string& text) {
    std::vector<std::string> blocks;
    std::istringstream in(text);
    std::string line, block;
    bool inside = false;
    while (std::getline(in, line)) {
        if (line.rfind("```", 0) == 0) {
            if (inside) blocks.push_back(block);
            block.clear();
            inside = !inside;
            continue;
        }
        if (inside) block += line + "\n";
    }
    return blocks;
}

/// The `build/stickbox ...` commands of the README, continuation lines joined.
std::vector<std::string> gameCommands(const std::string& text) {
    std::vector<std::string> commands;
    for (const std::string& block : fencedBlocks(text)) {
        std::istringstream in(block);
        std::string line, cmd;
        while (std::getline(in, line)) {
            if (cmd.empty() && line.rfind("build/stickbox ", 0) != 0) continue;
            // A comment after the command is not part of it.
            if (size_t hash = line.find("  #"); hash != std::string::npos) line.erase(hash);
            while (!line.empty() && line.back() == ' ')
                line.pop_back();
            bool more = !line.empty() && line.back() == '\\';
            if (more) line.pop_back();
            cmd += line + " ";
            if (!more) {
                commands.push_back(cmd);
                cmd.clear();
            }
        }
    }
    return commands;
}

TEST(Readme, ItsScriptsAreTheShippedExamples) {
    std::vector<std::string> blocks = fencedBlocks(readFile((kSource / "README.md").string()));
    for (const char* file : {"assets/examples/session.txt", "assets/examples/gestures.txt"}) {
        std::string example = readFile((kSource / file).string());
        ASSERT_FALSE(example.empty()) << file;
        EXPECT_NE(std::find(blocks.begin(), blocks.end(), example), blocks.end())
            << "README.md shows " << file << " as it is";
    }
}

TEST(Readme, EveryGameCommandRuns) {
    std::error_code ec;
    auto bin = std::filesystem::read_symlink("/proc/self/exe", ec).parent_path() / "stickbox";
    if (!std::filesystem::exists(bin)) GTEST_SKIP() << "stickbox is not built next to the tests";
    std::vector<std::string> commands = gameCommands(readFile((kSource / "README.md").string()));
    ASSERT_GE(commands.size(), 2u);
    // In a folder of their own, so their output files go there; the save goes there too.
    std::filesystem::path dir = tempPath("readme");
    std::filesystem::create_directories(dir);
    std::filesystem::create_symlink(kSource / "assets", dir / "assets", ec);
    for (const std::string& cmd : commands) {
        std::string full = "cd '" + dir.string() + "' && STICKBOX_SETTINGS='" +
                           (dir / "settings.db").string() + "' '" + bin.string() + "'" +
                           cmd.substr(std::string("build/stickbox").size()) + " 2>&1";
        FILE* p = popen(full.c_str(), "r");
        ASSERT_NE(p, nullptr);
        std::string output;
        char buf[512];
        while (size_t n = fread(buf, 1, sizeof buf, p))
            output.append(buf, n);
        int status = pclose(p);
        ASSERT_TRUE(WIFEXITED(status)) << cmd;
        EXPECT_EQ(WEXITSTATUS(status), 0) << cmd << "\n" << output;
    }
}

} // namespace
