// --simulate-ads on the command line: which platform the run pretends to be, and what the log says.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "platform/app/App.h"

namespace {

struct RunResult {
    int status;
    std::string err;
};

RunResult run(std::vector<std::string> args) {
    // The program name has to come first in argv, so the fixed options go in front of the ones
    // under test. Three headless frames are enough to get the log lines.
    args.insert(args.begin(),
                {"stickbox", "--headless", "--scene", "2", "--frames", "3", "--settings", ":memory:"});
    // These pointers lead into the strings of args, so args must stay unchanged until runStickbox
    // returns.
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    std::ostringstream out, err;
    int status = sb::runStickbox(int(argv.size()), argv.data(), nullptr, out, err);
    return {status, err.str()};
}

} // namespace

TEST(SimulateAdsFlag, PretendsToBeAndroidUnlessThePlatformIsGiven) {
    struct Case {
        std::vector<std::string> args;
        std::vector<std::string> logged, notLogged;
    };
    // The ios row puts the flag before --platform and the linux row after it, so the order must
    // not matter. The last row passes no options and checks that neither message appears unasked.
    const Case cases[] = {
        {{"--simulate-ads"},
         {"platform: pretending to run on android (--simulate-ads without --platform)", "ads: simulated"},
         {"no ads on"}},
        {{"--simulate-ads", "--platform", "ios"},
         {"platform: pretending to run on ios (--platform)", "ads: simulated"},
         {"pretending to run on android"}},
        {{"--platform", "linux", "--simulate-ads"},
         {"--simulate-ads: there are no ads on linux, so none will show"},
         {"pretending to run on android"}},
        {{}, {}, {"ads: simulated", "pretending"}},
    };
    for (const Case& c : cases) {
        RunResult r = run(c.args);
        EXPECT_EQ(r.status, 0) << r.err;
        for (const auto& s : c.logged)
            EXPECT_NE(r.err.find(s), std::string::npos) << s << "\n" << r.err;
        for (const auto& s : c.notLogged)
            EXPECT_EQ(r.err.find(s), std::string::npos) << s << "\n" << r.err;
    }
}

TEST(SimulateAdsFlag, TakesNoValueAndIsListedInTheHelp) {
    // A value on the flag is a usage error and ends with 2, where a finished run gives 0.
    EXPECT_EQ(run({"--simulate-ads=yes"}).status, 2);
    EXPECT_NE(sb::stickboxUsage().find("--simulate-ads"), std::string::npos);
}
