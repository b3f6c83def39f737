// Outside JSON with a nesting limit: deep replies are refused before anything walks them (printing
// a value recurses once per level, and a few hundred thousand levels overflow the stack).
#include <gtest/gtest.h>

#include <string>

#include "platform/net/BoundedJson.h"

namespace pellora {
namespace {

std::string Arrays(int depth) {
    return std::string(depth, '[') + std::string(depth, ']');
}

TEST(BoundedJson, RefusesNestingDeeperThanTheLimitAndMalformedText) {
    struct Case {
        std::string text;
        bool read;
        const char* error;
    };
    const Case cases[] = {
        {Arrays(BoundedJson::kMaxDepth), true, ""},
        {R"({"data":)" + Arrays(BoundedJson::kMaxDepth - 1) + "}", true, ""},
        {Arrays(BoundedJson::kMaxDepth + 1), false, "nested deeper than 32 levels"},
        {R"({"data":)" + std::string(400000, '[') + std::string(400000, ']') + "}", false,
         "nested deeper than 32 levels"},
        {std::string(400000, '['), false, "nested deeper than 32 levels"},
        {R"({"data":[1,2})", false, "not JSON"},
        {R"({"data":1} trailing)", false, "not JSON"},
        {"", false, "not JSON"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 40));
        std::string error = "unset";
        nlohmann::json value = BoundedJson::Parse(c.text, BoundedJson::kMaxDepth, &error);
        EXPECT_EQ(!value.is_discarded(), c.read);
        EXPECT_EQ(error, c.error);
        if (c.read) {
            EXPECT_EQ(value.dump().size(), c.text.size());  // walking it is safe
        }
    }
}

}  // namespace
}  // namespace pellora
