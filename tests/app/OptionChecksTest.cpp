// The command line's value checks at their bounds: the limit itself is good, one past it is not.
#include <gtest/gtest.h>

#include <string>

#include "app/OptionChecks.h"

namespace pellora {
namespace {

// Builds "WxH" texts from the limits themselves, so the cases follow when a limit changes, and
// passes each to OptionChecks::WindowSize, which answers with an empty string for a good size or a
// message for a bad one.
TEST(OptionChecks, AWindowSideIsGoodFromTheMinimumToTheMaximumInclusive) {
    const std::string min = std::to_string(OptionChecks::kMinWindowSide);
    const std::string max = std::to_string(OptionChecks::kMaxWindowSide);
    const std::string belowMin = std::to_string(OptionChecks::kMinWindowSide - 1);
    const std::string aboveMax = std::to_string(OptionChecks::kMaxWindowSide + 1);
    struct Case {
        std::string text;
        std::string message;  // part of it; empty: good
    };
    // Each bad size has just one side out of range, by one pixel, so the message must name the
    // right side: with a minimum of 64, "63x64" blames the width and "64x63" the height.
    const Case cases[] = {
        {min + "x" + min, ""},
        {max + "x" + max, ""},
        {min + "x" + max, ""},
        {belowMin + "x" + min, "the width " + belowMin + " is below the minimum of " + min},
        {min + "x" + belowMin, "the height " + belowMin + " is below the minimum of " + min},
        {aboveMax + "x" + min, "the width " + aboveMax + " is above the maximum of " + max},
        {min + "x" + aboveMax, "the height " + aboveMax + " is above the maximum of " + max},
    };
    for (const Case& c : cases) {
        const std::string message = OptionChecks::WindowSize(c.text);
        // Good sizes need the exact comparison: find("") succeeds in any string, so the search
        // below would accept an unexpected message.
        if (c.message.empty())
            EXPECT_EQ(message, "") << c.text;
        else
            EXPECT_NE(message.find(c.message), std::string::npos) << c.text << ": " << message;
    }
}

}  // namespace
}  // namespace pellora
