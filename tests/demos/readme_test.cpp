// The first program the README shows is the one built as demos/hello, so the
// example a newcomer copies is known to compile and link.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>

namespace {

std::string contents(const std::string &path) {
    std::ifstream in(path);
    EXPECT_TRUE(in) << "cannot read " << path;
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

TEST(Readme, FirstProgramIsTheBuiltExample) {
    const std::string readme = contents(TVX_SOURCE_DIR "/README.md");
    const std::string fence = "```c\n";
    const auto start = readme.find(fence);
    ASSERT_NE(start, std::string::npos) << "no C example in the README";
    const auto end = readme.find("```\n", start + fence.size());
    ASSERT_NE(end, std::string::npos);
    const std::string example = readme.substr(start + fence.size(), end - start - fence.size());
    EXPECT_EQ(example, contents(TVX_SOURCE_DIR "/demos/hello/hello.c"));
    EXPECT_LE(std::count(example.begin(), example.end(), '\n'), 14) << "about a dozen lines";
}

// The example of the section on more than waiting for keys is the built one.
TEST(Readme, ClockExampleIsTheBuiltExample) {
    const std::string readme = contents(TVX_SOURCE_DIR "/README.md");
    const auto section = readme.find("## A program that does more than wait for keys");
    ASSERT_NE(section, std::string::npos);
    const std::string fence = "```c\n";
    const auto start = readme.find(fence, section);
    ASSERT_NE(start, std::string::npos) << "no C example in the section";
    const auto end = readme.find("```\n", start + fence.size());
    ASSERT_NE(end, std::string::npos);
    EXPECT_EQ(readme.substr(start + fence.size(), end - start - fence.size()),
              contents(TVX_SOURCE_DIR "/examples/clock/clock.c"));
}

}  // namespace
